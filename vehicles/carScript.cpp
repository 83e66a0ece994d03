/*
 * Space latches go, and from then on each Update writes enginePower as motor torque to whichever
 * wheels are set.
 */
#include "vehicles/carScript.h"

#include "engine/core/Input.h"
#include "engine/physics/WheelCollider.h"

namespace isles {

void carScript::Update() {
    if (Input::GetKeyDown(Key::Space)) go = true;
    if (!go) return;
    for (WheelCollider* w : {wheelRR.get(), wheelRL.get()})
        if (w) w->motorTorque = static_cast<float>(enginePower);
}

}  // namespace isles
