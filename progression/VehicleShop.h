#pragma once
/// The vehicle showroom's state: open or not, and the preview vehicle.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class VehicleShop : public Behaviour {
public:
    /// The showroom is open.
    bool IsShop = false;
    /// The vehicles the showroom shows, by index.
    std::vector<Ref<GameObject>> TheVehicles;
    /// Index of the vehicle on show.
    int WhichVehicle = 0;
};

}  // namespace isles
