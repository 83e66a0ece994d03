#pragma once
/// The boost flame of the vehicle above it: lit while the player's boost runs, and for
/// ShowTime after it ends; out at once when the player is not seated in that vehicle.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class GameManagerFace;
class VehicleManagerFace;

class BoostManager : public Behaviour {
public:
    Ref<GameManagerFace> TheMan;
    /// The flame object.
    Ref<GameObject> Holder;
    /// Seconds the flame outlasts the boost.
    float ShowTime = 1;
    /// Game time until which the flame shows.
    float showTimestamp = 0;

    void Awake() override;
    void Update() override;

private:
    Ref<VehicleManagerFace> vehicle_;
};

}  // namespace isles
