#pragma once
/// A vehicle's boost: the push and the flame while the hub's boost runs, and the damage smoke.
#include "common/ManualUpdatable.h"

namespace isles {

class VehicleNitro : public ManualUpdatable {
public:
    /// Called by the vehicle manager each frame before its own step.
    void ManualUpdate() override;
};

}  // namespace isles
