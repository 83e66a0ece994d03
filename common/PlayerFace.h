#pragma once
/// What the folders below the characters read of the player: the vehicles a seated player
/// drives, the ray probes, coins and the hub's lookups. Player is the one implementation.
#include "common/ManualUpdatable.h"
#include "engine/scene/Ref.h"

namespace isles {

class PlayerFace : public ManualUpdatable {
public:
    /// Steer and throttle, -1..1 (also read by the vehicle the player sits in).
    float H = 0, V = 0;
    /// The enterable vehicle whose trigger the player stands in.
    Ref<GameObject> TempVeh;
    /// The vehicle the player sits in.
    Ref<GameObject> TheVehicle;
    /// Seated in TheVehicle.
    bool InVehicle = false;
    float Health = 100;
    /// Recomputed each frame.
    bool IsDead = false;
    /// The character is a limp physics ragdoll.
    bool IsRagdoll = false;
    /// A get-up animation plays or the body is a ragdoll: movement input is ignored.
    bool WasRagdolled = false;
    /// An unbought vehicle next to the player.
    Ref<GameObject> ShopCar;
    /// The character model object (carries Model and the bones).
    Ref<GameObject> TheModel;
    /// The companion, or none.
    Ref<GameObject> TheCompanion;
};

}  // namespace isles
