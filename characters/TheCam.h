#pragma once
/// The third-person camera rig's state the HUD reads.
#include "engine/scene/Behaviour.h"

namespace isles {

class TheCam : public Behaviour {
public:
    /// Until this game time the camera-reset button is offered in a vehicle.
    float VehicleTimestamp = 0;
};

}  // namespace isles
