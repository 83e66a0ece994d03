/*
 * Samples the rudder keys once per frame, Q and E together cancelling to zero, and hands the
 * latest value with the stored inputs to the flight controller on each physics step.
 */
#include "aeroplane/AeroplaneUserControl4Axis.h"

#include "engine/core/Input.h"
#include "engine/scene/GameObject.h"
#include "aeroplane/AeroplaneController.h"

namespace isles {

void AeroplaneUserControl4Axis::Awake() { plane_ = gameObject().GetComponent<AeroplaneController>(); }

void AeroplaneUserControl4Axis::Update() {
    Yaw = (Input::GetKey(Key::E) ? 1.f : 0.f) - (Input::GetKey(Key::Q) ? 1.f : 0.f);
}

void AeroplaneUserControl4Axis::FixedUpdate() {
    if (plane_) plane_->Move(Roll, Pitch, Yaw, Throttle, AirBrakes);
}

}  // namespace isles
