#pragma once
/// What the folders below the characters read of a non-player character: the vehicle it is
/// asked to board and whether it sits in one. NPC is the one implementation.
#include "common/ManualUpdatable.h"
#include "engine/scene/Ref.h"

namespace isles {

class NPCFace : public ManualUpdatable {
public:
    /// Request to board AICar (set by a vehicle manager or by the return-to-car rule).
    bool EnterVehicle = false;
    /// The vehicle to board.
    Ref<GameObject> AICar;
    /// Seated in a vehicle.
    bool InVehicle = false;
};

}  // namespace isles
