#pragma once
/// Spins the visible main and tail rotors at the rotor speed, which follows the engine speed,
/// spinning up faster than it runs down.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "helicopter/sim/HelicopterSetup.h"

namespace isles::rotorwing {

class EngineController;

class RotorRotator final : public Behaviour {
public:
    Ref<Transform> mainRotor;
    HelicopterSetup::axes mainRotorRotationAxis = HelicopterSetup::axes::Y;
    /// Degrees per second at 100 %.
    float hundredPercentMainRotorSpeed = -1000;
    Ref<Transform> tailRotor;
    HelicopterSetup::axes tailRotorRotationAxis = HelicopterSetup::axes::X;
    float hundredPercentTailRotorSpeed = -500;
    /// 1/s: rotor speed lag while the engine is faster, and while it is slower.
    float rotorSpeedIncreadingDamping = 1;
    float rotorSpeedDecreasingDamping = 0.1f;
    /// Percent.
    float calculatedRotorSpeed = 0, actualRotorSpeed = 0;
    /// Found on the same object or above it when it starts.
    Ref<EngineController> engineController;

    float getRotorSpeed() const { return actualRotorSpeed; }

    void Start() override;
    void Update() override;
    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles::rotorwing
