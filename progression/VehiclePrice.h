#pragma once
/// A vehicle's price tag: its shop number and how many cards unlock it.
#include "engine/scene/Behaviour.h"

namespace isles {

class VehiclePrice : public Behaviour {
public:
    /// The vehicle's number in the persisted keys.
    int WhichVehicle = 0;
    /// Cards that unlock it.
    int MaxCards = 3;
};

}  // namespace isles
