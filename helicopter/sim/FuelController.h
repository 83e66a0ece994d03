#pragma once
/// The fuel tanks: while the engine runs, the first tank that still holds fuel feeds it, so the
/// tanks empty one after another.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "helicopter/sim/HelicopterSetup.h"

namespace isles::rotorwing {

class EngineController;

class FuelController final : public Behaviour {
public:
    /// Burned in array order.
    std::vector<HelicopterSetup::fuelTank> fuelTanks;
    /// lb per hour while the engine runs.
    float burnRate = 429;
    /// The engine on the same object (found when it starts).
    Ref<EngineController> engineController;

    /// lb: the sum over the tanks, or 1000 with no tanks.
    float totalFuelRemaining() const;
    /// lb: the sum of the capacities, or 2000 with no tanks.
    float totalFuelCapacity() const;

    void Start() override;
    void FixedUpdate() override;
    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles::rotorwing
