#pragma once
/// The turbine: off, starting (a linear spool-up) or running; the engine speed follows its
/// target with a first-order lag, and an empty fuel system stops it.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles::rotorwing {

class FuelController;

class EngineController final : public Behaviour {
public:
    /// 1/s: how fast the engine speed follows its target.
    float engineSpeedDamping = 1;
    /// Whether the engine runs when the scene starts.
    bool engineRunningAtLoad = true;
    /// s: the spool-up from 0 to 100 %.
    float timeForFullEngineSpeed = 30;
    /// Whether the engine runs (or is starting).
    bool engineRunning = true;
    /// Percent: the target engine speed.
    float calculatedEngineSpeed = 0;
    /// Percent: the engine speed the rotor and flight model read.
    float actualEngineSpeed = 0;
    /// Whether the spool-up is under way.
    bool engineIsStarting = false;
    /// The fuel system on the same object (found when it starts).
    Ref<FuelController> fuelController;

    bool isEngineRunning() const { return engineRunning; }
    /// Starts the spool-up; nothing when already running.
    void startEngine();
    void stopEngine();
    float getEngineSpeed() const { return actualEngineSpeed; }
    void setEngineRunning(bool iRunning) { engineRunning = iRunning; }

    void Start() override;
    void FixedUpdate() override;
    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles::rotorwing
