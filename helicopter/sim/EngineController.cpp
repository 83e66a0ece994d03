/*
 * Moves the engine speed in two stages each physics step: calculatedEngineSpeed is the target, at
 * 0, at 100 or ramping between them, and actualEngineSpeed trails it. Fuel is checked first, so an
 * empty system also cancels a start under way. startEngine and stopEngine set the state, and
 * FixedUpdate turns it into speed.
 */
#include "helicopter/sim/EngineController.h"

#include "engine/core/Debug.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "helicopter/sim/FuelController.h"

namespace isles::rotorwing {

void EngineController::Start() {
    if (!fuelController) fuelController = gameObject().GetComponent<FuelController>();
    // The negated test also catches NaN.
    if (!(timeForFullEngineSpeed > 0))
        Debug::LogWarningf("EngineController: timeForFullEngineSpeed {} is not positive; the engine starts at once",
                           timeForFullEngineSpeed);
    engineRunning = engineRunningAtLoad;
    engineIsStarting = false;
    calculatedEngineSpeed = engineRunning ? 100.f : 0.f;
}

void EngineController::FixedUpdate() {
    const float step = Time::fixedDeltaTime();
    if (fuelController && fuelController->totalFuelRemaining() <= 0) {
        engineRunning = false;
        engineIsStarting = false;
        calculatedEngineSpeed = 0;
    }
    if (engineIsStarting) {
        // With 30 s and a 0.02 s step the target gains about 0.067 per step.
        calculatedEngineSpeed += timeForFullEngineSpeed > 0 ? 100.f / timeForFullEngineSpeed * step : 100.f;
        if (calculatedEngineSpeed >= 100) {
            calculatedEngineSpeed = 100;
            engineIsStarting = false;
        }
    } else {
        calculatedEngineSpeed = engineRunning ? 100.f : 0.f;
    }
    // At a damping of 1 and a 0.02 s step this closes 2 % of the gap, so a stopped engine runs
    // down gradually although its target drops at once.
    actualEngineSpeed = Mathf::Lerp(actualEngineSpeed, calculatedEngineSpeed, engineSpeedDamping * step);
}

void EngineController::startEngine() {
    if (engineRunning) return;
    engineIsStarting = true;
    engineRunning = true;
    calculatedEngineSpeed = 0;
}

void EngineController::stopEngine() {
    engineIsStarting = false;
    engineRunning = false;
}

void EngineController::DeclareFields(FieldRegistry& f) {
    f.Field("engineRunning", engineRunning);
    f.Field("engineIsStarting", engineIsStarting);
    f.Field("calculatedEngineSpeed", calculatedEngineSpeed);
    f.Field("actualEngineSpeed", actualEngineSpeed);
}

}  // namespace isles::rotorwing
