/*
 * Forwards the stored stick, throttle and brake values to the object's flight controller on each
 * physics step, with the rudder at zero.
 */
#include "aeroplane/AeroplaneUserControl2Axis.h"

#include "engine/scene/GameObject.h"
#include "aeroplane/AeroplaneController.h"

namespace isles {

void AeroplaneUserControl2Axis::Awake() { plane_ = gameObject().GetComponent<AeroplaneController>(); }

void AeroplaneUserControl2Axis::FixedUpdate() {
    if (plane_) plane_->Move(Roll, Pitch, 0, Throttle, AirBrakes);
}

}  // namespace isles
