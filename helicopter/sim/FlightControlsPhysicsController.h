#pragma once
/// The forces of the simulated helicopter: main-rotor lift (a central part and a cyclic part
/// spread around the disc), ground effect, vortex-ring loss, rotor reaction torque, the tail
/// rotor, the pendulum torque that levels the fuselage, and the rotor speed.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "helicopter/sim/HelicopterSetup.h"

namespace isles {
class Rigidbody;
}

namespace isles::rotorwing {

class EngineController;
class FlightControlsPositionController;

class FlightControlsPhysicsController final : public Behaviour {
public:
    /// Components on the same object, found when it starts.
    Ref<Rigidbody> rb;
    Ref<FlightControlsPositionController> flightControlsPosition;
    Ref<EngineController> engineController;
    /// The rotor hub (optional: the world centre of mass and the body axes).
    Ref<Transform> mainRotorTransform;
    /// m.
    float mainRotorDiameter = 10.2f;
    /// The tail rotor (optional: a pure yaw torque, drag 5 m behind the body).
    Ref<Transform> tailRotorTransform;
    /// Percent of the lift routed through the cyclic.
    float liftCyclicPercentage = 50;
    /// N: lift at the lowest and highest collective, engine at 100 %.
    float minimumLift = 13000;
    float maximumLift = 26500;
    /// 1/s: how fast the lift follows the collective.
    float collectiveDamping = 1;
    /// N.
    float maximumTailRotorForce = 1000;
    bool rotorTorqueSimulated = true;
    /// N·m at the highest lift.
    float maxRotorTorque = 250;
    float pendulumEffectFactor = 0.25f;
    /// Share of the lift shortfall the rotor speed droops by.
    float rotorSpeedChangeFactor = 0.2f;
    /// 1/s.
    float rotorSpeedDamping = 1;
    HelicopterSetup::GroundEffectParameters groundEffectParameters{47.851547f, -4.2667f};
    /// Layers the ground-effect ray hits (none: no ground effect).
    uint32_t terrainLayers = 0;
    HelicopterSetup::VortexRingStatePerameters vrsParameters{-700, 30, 0.75f, 0.5f};
    /// N.
    float actualLift = 0, desiredLift = 0;
    /// Percent.
    float actualRotorSpeed = 0;

    /// 0..1: the lift efficiency left by the vortex-ring state.
    float rotorEfficiency() const;
    void processMainRotorForces(float iEfficiency);
    void processPedalsForces();
    void processPendulumTorques();
    void processGroundEffect(float iLift);
    /// N: the ground-effect lift that processGroundEffect adds for a lift (0 out of reach).
    float groundEffectLift(float iLift) const;
    float getRotorSpeed() const { return actualRotorSpeed; }
    Vector3 getTailRotorPosition() const;

    void Start() override;
    void FixedUpdate() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    float engineSpeed() const;
    float collective() const;
};

}  // namespace isles::rotorwing
