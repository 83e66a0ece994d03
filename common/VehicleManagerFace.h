#pragma once
/// What the drive models below the vehicle folder (boats, helicopters) read of their vehicle's
/// manager: who drives and how healthy the vehicle is. VehicleManagerOld is the one
/// implementation.
#include "common/ManualUpdatable.h"
#include "common/NPCFace.h"
#include "common/PlayerFace.h"
#include "engine/scene/Ref.h"

namespace isles {

class VehicleManagerFace : public ManualUpdatable {
public:
    /// The player driving this vehicle, or none.
    Ref<PlayerFace> TheP;
    /// The NPC driving this vehicle, or none.
    Ref<NPCFace> AIDriver;
    /// An AI driver controls the vehicle this frame.
    bool IsAi = false;
    /// Not clamped: impacts may take it below 0.
    float Health = 1000;
    float MaxHealth = 1000;
};

}  // namespace isles
