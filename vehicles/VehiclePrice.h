#pragma once
/// A vehicle's price tag: its shop number, how many cards unlock it, and the tag shown beside it.
#include "common/ManualUpdatable.h"

namespace isles {

class VehiclePrice : public ManualUpdatable {
public:
    /// The vehicle's number in the persisted keys.
    int WhichVehicle = 0;
    /// Cards that unlock it.
    int MaxCards = 3;

    /// The scheduler's slow update: the tag's text and whether it shows.
    void ManualUpdate() override;
};

}  // namespace isles
