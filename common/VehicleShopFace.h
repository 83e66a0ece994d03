#pragma once
/// What the player reads of the vehicle showroom. VehicleShop, on the object tagged
/// "GameController", is the one implementation.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class VehicleShopFace : public Behaviour {
public:
    /// The showroom is open.
    bool IsShop = false;
    /// The vehicles the showroom shows, by index.
    std::vector<Ref<GameObject>> TheVehicles;
    /// Index of the vehicle on show.
    int WhichVehicle = 0;
    /// The showroom camera's object; price tags measure from it while the showroom is open.
    Ref<GameObject> TheCam;
};

}  // namespace isles
