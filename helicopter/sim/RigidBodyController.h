#pragma once
/// The simulated helicopter's body: mass and centre of mass from the crew, cargo and fuel
/// loads, and aerodynamic drag on four body sections (the tail section gives weathervane yaw).
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "helicopter/sim/HelicopterSetup.h"

namespace isles {
class Rigidbody;
}

namespace isles::rotorwing {

class FuelController;
class FlightControlsPhysicsController;

class RigidBodyController final : public Behaviour {
public:
    /// lb: the aircraft without crew, cargo or fuel.
    float emptyWeight = 3208;
    HelicopterSetup::dragInfo dragInfoFront{0.15f, 12.5f};
    HelicopterSetup::dragInfo dragInfoSide{0.47f, 40.4f};
    HelicopterSetup::dragInfo dragInfoTop{4, 30.75f};
    HelicopterSetup::dragInfo dragInfoTail{0.8f, 2};
    /// Angular damping per second.
    float angularDrag = 2;
    /// kg·m²: principal moments of inertia.
    Vector3 inertiaTensor{10000, 10000, 10000};
    /// Where each load sits (null: the body origin).
    Ref<Transform> emptyCenterOfMass, pilotPosition, copilotPosition, cargoPosition;
    /// lb.
    float pilotWeight = 175, copilotWeight = 175, cargoWeight = 500;
    /// Components on the same object, found when it starts.
    Ref<Rigidbody> rb;
    Ref<FuelController> fuelController;
    Ref<FlightControlsPhysicsController> fcPhysicsController;
    /// Game time of the last centre-of-mass update.
    float previousUpdate = 0;
    static constexpr float kilograms2pounds = 2.2046225f;
    Vector3 lastVelocity{};
    /// m/s², world axes, over the last physics step.
    Vector3 acceleration{};

    /// Sets mass and centre of mass from the loads.
    void computeCenterOfMass();
    void applyRealDrag();
    /// N: drag magnitude of one section at a speed (the altitude is not used).
    float dragForce(float iVelocity, const HelicopterSetup::dragInfo& iDragInfo, float iAltitude) const;
    Vector3 getAcceleration() const { return acceleration; }
    /// lb: fuel, cargo, crew and the empty aircraft.
    float totalWeight() const;

    void Start() override;
    void FixedUpdate() override;
    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles::rotorwing
