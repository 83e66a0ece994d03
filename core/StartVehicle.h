#pragma once
/// Remembers which car, boat and helicopter the player last drove and puts them at their start
/// spots when the world loads. Sits on the GameController beside the vehicle shop, whose
/// TheVehicles list is the car list.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class VehicleShop;
class Player;

class StartVehicle : public Behaviour {
public:
    int TheStartVehicle = 0;
    Ref<Transform> DefaultCarPos;
    int TheStartBoat = 0;
    Ref<Transform> DefaultBoatPos;
    /// Seconds between searches while the player drives.
    float checkRate = 1;
    float timestamp = 0;
    std::vector<Ref<GameObject>> Boats;
    std::vector<Ref<GameObject>> Choppers;
    int TheStartChopper = 0;
    Ref<Transform> DefaultChopperPos;

    void Awake() override;
    void Update() override;

private:
    /// Reads a stored index: one outside its list counts as 0 and moves nothing (the key stays).
    static int Place(const char* key, const std::vector<Ref<GameObject>>& list, Transform* spot);
    Ref<VehicleShop> shop_;
    Ref<Player> player_;
};

}  // namespace isles
