/*
 * Turns the loads into the physics body's mass and centre of mass and adds drag forces on the
 * physics step. Start configures the body and does the first weight calculation; FixedUpdate
 * repeats it about once a second, so burned fuel shows up with a short delay, then applies drag
 * and derives the acceleration from the change in velocity. Loads stay in pounds and are converted
 * only where the mass is set.
 */
#include "helicopter/sim/RigidBodyController.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "helicopter/sim/FlightControlsPhysicsController.h"
#include "helicopter/sim/FuelController.h"
#include "helicopter/sim/SimUnits.h"

namespace isles::rotorwing {

void RigidBodyController::Start() {
    if (!rb) rb = gameObject().GetComponent<Rigidbody>();
    if (!fuelController) fuelController = gameObject().GetComponent<FuelController>();
    if (!fcPhysicsController) fcPhysicsController = gameObject().GetComponent<FlightControlsPhysicsController>();
    if (!rb) return;
    rb->useGravity = true;
    rb->isKinematic = false;
    rb->drag = 0;  // drag is computed per section
    rb->angularDrag = angularDrag;
    rb->constraints = RigidbodyConstraints::None;
    rb->inertiaTensor = inertiaTensor;
    computeCenterOfMass();
    previousUpdate = Time::time();
}

float RigidBodyController::totalWeight() const {
    const float fuel = fuelController ? fuelController->totalFuelRemaining() : 0.f;
    return fuel + cargoWeight + copilotWeight + pilotWeight + emptyWeight;
}

void RigidBodyController::computeCenterOfMass() {
    if (!rb) return;
    // With a fuel controller that has no tanks, its 1000 lb counts here but adds no moment below,
    // as if it sat at the body origin.
    const float w = totalWeight();
    // The default loads without fuel make 4058 lb, about 1841 kg.
    rb->mass = w / kilograms2pounds;
    const Transform& body = transform();
    auto local = [&](const Ref<Transform>& marker) {
        return marker ? body.InverseTransformPoint(marker->position()) : Vector3{};
    };
    // Sums position times weight in body space; dividing by the total weight cancels the pounds
    // and leaves a position. With 4058 lb in all, 500 lb of cargo 2 m behind the origin moves the
    // centre back by about 0.25 m.
    Vector3 moment = local(emptyCenterOfMass) * emptyWeight + local(pilotPosition) * pilotWeight +
                     local(copilotPosition) * copilotWeight + local(cargoPosition) * cargoWeight;
    if (fuelController)
        for (const auto& tank : fuelController->fuelTanks) moment += local(tank.fuelTankPosition) * tank.fuelQuantity;
    rb->SetCenterOfMass(w > 0 ? moment / w : Vector3{});
}

float RigidBodyController::dragForce(float iVelocity, const HelicopterSetup::dragInfo& iDragInfo, float) const {
    // Squaring loses the sign of the speed, so the caller has to restore the direction.
    return iDragInfo.sectionArea * iDragInfo.dragCoefficient * 0.5f * kAirDensity * iVelocity * iVelocity;
}

void RigidBodyController::applyRealDrag() {
    const Transform& t = transform();
    // In body axes, each section meets only its own component: z along the nose, x sideways, y
    // vertical.
    const Vector3 v = t.InverseTransformDirection(rb->velocity);
    auto section = [&](float speed, const HelicopterSetup::dragInfo& info) {
        // Gives the drag the sign of the speed; the minus at each call then makes the force oppose
        // the motion.
        return Approximately(speed, 0) ? 0.f : std::copysign(dragForce(speed, info, 0), speed);
    };
    const Vector3 com = rb->worldCenterOfMass();
    // Acting at the centre of mass, these three forces slow the body without turning it.
    rb->AddForceAtPosition(-section(v.z, dragInfoFront) * t.forward(), com);
    rb->AddForceAtPosition(-section(v.x, dragInfoSide) * t.right(), com);
    rb->AddForceAtPosition(-section(v.y, dragInfoTop) * t.up(), com);
    const Vector3 tail = fcPhysicsController ? fcPhysicsController->getTailRotorPosition()
                                             : t.position() - t.forward() * 5.f;
    // Applied at the tail, this force has a lever arm: sliding right pushes the tail left, which
    // swings the nose right, into the motion.
    rb->AddForceAtPosition(-section(v.x, dragInfoTail) * t.right(), tail);
}

void RigidBodyController::FixedUpdate() {
    if (!rb) return;
    if (Time::time() - previousUpdate >= 1) {
        computeCenterOfMass();
        previousUpdate = Time::time();
    }
    applyRealDrag();
    // Going from 10 to 10.1 m/s over a 0.02 s step gives 5 m/s².
    acceleration = (rb->velocity - lastVelocity) / Time::fixedDeltaTime();
    lastVelocity = rb->velocity;
}

void RigidBodyController::DeclareFields(FieldRegistry& f) {
    f.Field("emptyWeight", emptyWeight);
    f.Field("pilotWeight", pilotWeight);
    f.Field("copilotWeight", copilotWeight);
    f.Field("cargoWeight", cargoWeight);
}

}  // namespace isles::rotorwing
