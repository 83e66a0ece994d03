/*
 * Drains the tanks at a constant hourly rate on the physics step and adds up their contents and
 * capacities. Nothing burns without an engine controller or while the engine is stopped.
 */
#include "helicopter/sim/FuelController.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "helicopter/sim/EngineController.h"

namespace isles::rotorwing {

float FuelController::totalFuelRemaining() const {
    if (fuelTanks.empty()) return 1000;
    float sum = 0;
    for (const auto& t : fuelTanks) sum += t.fuelQuantity;
    return sum;
}

float FuelController::totalFuelCapacity() const {
    if (fuelTanks.empty()) return 2000;
    float sum = 0;
    for (const auto& t : fuelTanks) sum += t.fuelCapacity;
    return sum;
}

void FuelController::Start() {
    if (!engineController) engineController = gameObject().GetComponent<EngineController>();
    // The fuel gauge divides by the burn rate for the endurance.
    if (!(burnRate > 0)) {
        // Written as a negated comparison, the test also catches a NaN rate.
        Debug::LogWarningf("FuelController: burnRate {} is not positive; using 1 lb/h", burnRate);
        burnRate = 1;
    }
}

void FuelController::FixedUpdate() {
    if (!engineController || !engineController->isEngineRunning()) return;
    for (auto& t : fuelTanks) {
        if (t.fuelQuantity <= 0) continue;
        // 429 lb/h is about 0.119 lb/s, so a 0.02 s step takes about 0.0024 lb. The clamp keeps
        // the tank from going below zero.
        t.fuelQuantity = std::clamp(t.fuelQuantity - burnRate / 3600.f * Time::fixedDeltaTime(), 0.f, t.fuelQuantity);
        // One tank is drawn on per step; the next one starts on a later step.
        break;
    }
}

void FuelController::DeclareFields(FieldRegistry& f) { f.Field("burnRate", burnRate); }

}  // namespace isles::rotorwing
