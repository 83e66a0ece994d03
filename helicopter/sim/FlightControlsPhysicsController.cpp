/*
 * Turns the control positions and the engine speed into forces on the Rigidbody each physics step.
 * The vortex-ring efficiency scales desiredLift, and actualLift follows it with a lag. Ground
 * effect, reaction torque, pendulum torque and rotor speed all build on actualLift, so
 * processMainRotorForces has to run before the others. Missing controls count as centred and a
 * missing engine as stopped. FixedUpdate does nothing without a Rigidbody, and the force methods
 * it calls rely on that check.
 */
#include "helicopter/sim/FlightControlsPhysicsController.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "helicopter/sim/EngineController.h"
#include "helicopter/sim/FlightControlsPositionController.h"
#include "helicopter/sim/SimUnits.h"

namespace isles::rotorwing {

void FlightControlsPhysicsController::Start() {
    if (!rb) rb = gameObject().GetComponent<Rigidbody>();
    if (!flightControlsPosition) flightControlsPosition = gameObject().GetComponent<FlightControlsPositionController>();
    if (!engineController) engineController = gameObject().GetComponent<EngineController>();
    // These divide below; a bad value gives zero from that ratio instead of a broken body.
    if (!(maximumLift > minimumLift))
        Debug::LogWarningf("FlightControlsPhysicsController: maximumLift {} is not above minimumLift {}", maximumLift,
                           minimumLift);
    if (!(mainRotorDiameter > 0))
        Debug::LogWarningf("FlightControlsPhysicsController: mainRotorDiameter {} is not positive", mainRotorDiameter);
    if (!(vrsParameters.verticalSpeed < 0) || !(vrsParameters.horizontalSpeed > 0))
        Debug::LogWarningf("FlightControlsPhysicsController: vortex-ring onset ({} ft/min, {} kt) is not a descent",
                           vrsParameters.verticalSpeed, vrsParameters.horizontalSpeed);
}

float FlightControlsPhysicsController::engineSpeed() const {
    return engineController ? engineController->actualEngineSpeed : 0.f;
}

float FlightControlsPhysicsController::collective() const {
    return flightControlsPosition ? flightControlsPosition->collectivePosition : 0.f;
}

// Lift is lost only when the descent is faster than V and the horizontal speed is below H. With
// the default parameters, 1050 ft/min down at 15 kt gives f = 0.875 and s = 0.75, so about 0.66 of
// the lift remains.
float FlightControlsPhysicsController::rotorEfficiency() const {
    if (!rb) return 1;
    const Vector3 v = rb->velocity;
    const float vs = v.y * kFeetPerMinutePerMetrePerSecond;
    const float hs = std::sqrt(v.x * v.x + v.z * v.z) * kKnotsPerMetrePerSecond;
    const auto& p = vrsParameters;
    const float V = p.verticalSpeed, H = p.horizontalSpeed;
    if (vs >= V || hs >= H) return 1;
    const float s = 0.5f + 0.5f * Mathf::SafeDivide(hs, H);
    float f;
    // V is negative, so this band covers sink rates from V to 2 V, where f falls from 1 to E2. The
    // next band runs on to 4 V and E4, and the joins are continuous.
    if (vs >= 2 * V)
        f = 1 + (vs - V) * Mathf::SafeDivide(p.E2 - 1, V);
    else if (vs >= 4 * V)
        f = p.E2 + (vs - 2 * V) * Mathf::SafeDivide(p.E4 - p.E2, 2 * V);
    else
        f = p.E4;
    return s * f;
}

void FlightControlsPhysicsController::processMainRotorForces(float iEfficiency) {
    const float step = Time::fixedDeltaTime();
    // Maps collective -1..1 to minimumLift..maximumLift: centred at full engine speed with no
    // loss, the defaults give 13000 + 13500 * 0.5 = 19750 N.
    desiredLift = engineSpeed() / 100.f *
                  (minimumLift + (maximumLift - minimumLift) * (collective() + 1) * 0.5f) * iEfficiency;
    actualLift = Mathf::Lerp(actualLift, desiredLift, collectiveDamping * step);

    const Transform& body = transform();
    const bool hubMarker = static_cast<bool>(mainRotorTransform);
    const Transform& frame = hubMarker ? *mainRotorTransform : body;
    const Vector3 hub = hubMarker ? mainRotorTransform->position() : rb->worldCenterOfMass();
    const Vector3 up = frame.up(), right = frame.right(), forward = frame.forward();
    const float quarter = mainRotorDiameter / 4;

    const float central = actualLift * (100 - liftCyclicPercentage) / 100;
    // Each of the two opposite pairs shares this amount, hence the half. At 50 % and 20000 N, the
    // hub carries 10000 and each pair 5000. The stick only moves lift within a pair, so the total
    // stays equal to actualLift.
    const float cyclic = actualLift * liftCyclicPercentage / 100 * 0.5f;
    const float cx = flightControlsPosition ? flightControlsPosition->cyclicXPosition : 0.f;
    const float cy = flightControlsPosition ? flightControlsPosition->cyclicYPosition : 0.f;
    // Lift moves to the disc side away from the stick, which tilts the aircraft towards it.
    rb->AddForceAtPosition(up * (cyclic * (1 - cx) / 2), hub + right * quarter);
    rb->AddForceAtPosition(up * (cyclic * (1 + cx) / 2), hub - right * quarter);
    rb->AddForceAtPosition(up * (cyclic * (1 - cy) / 2), hub + forward * quarter);
    rb->AddForceAtPosition(up * (cyclic * (1 + cy) / 2), hub - forward * quarter);
    rb->AddForceAtPosition(up * central, hub);

    // The torque grows linearly from 0 at minimumLift to maxRotorTorque at maximumLift; 19750 N
    // gives 125 N·m with the defaults.
    if (rotorTorqueSimulated)
        rb->AddRelativeTorque({0, maxRotorTorque * Mathf::SafeDivide(actualLift - minimumLift, maximumLift - minimumLift), 0});

    processGroundEffect(actualLift);
}

float FlightControlsPhysicsController::groundEffectLift(float iLift) const {
    if (!rb || terrainLayers == 0) return 0;
    const bool hubMarker = static_cast<bool>(mainRotorTransform);
    const Vector3 origin = hubMarker ? mainRotorTransform->position() : rb->worldCenterOfMass();
    RaycastHit hit;
    if (!Physics::Raycast(origin, Vector3::down(), hit, 2 * mainRotorDiameter, terrainLayers,
                          QueryTriggerInteraction::Ignore))
        return 0;
    // Without a hub marker the ray starts at the centre of mass, about 3.5 m below the disc.
    const float h = hubMarker ? hit.distance : hit.distance + 3.5f;
    const auto& g = groundEffectParameters;
    // The exponential gives a percentage of the lift. With the defaults, 5.1 m or half a diameter
    // gives about 5.7 %, and at the ray's limit of two diameters it is below 0.01 %, so the
    // cut-off there is not felt.
    return g.a * std::exp(g.b * Mathf::SafeDivide(h, mainRotorDiameter)) * iLift / 100;
}

void FlightControlsPhysicsController::processGroundEffect(float iLift) {
    const float extra = groundEffectLift(iLift);
    // Acts along world up at the centre of mass, so it adds no tilt.
    if (extra != 0) rb->AddForce(Vector3::up() * extra);
}

void FlightControlsPhysicsController::processPedalsForces() {
    const float pedals = flightControlsPosition ? flightControlsPosition->pedalsPosition : 0.f;
    // The pedals lose authority with the engine: at 50 % speed the full pedal gives half the
    // force.
    const float t = maximumTailRotorForce * pedals * engineSpeed() / 100;
    if (tailRotorTransform)
        rb->AddForceAtPosition(-t * tailRotorTransform->right(), tailRotorTransform->position());
    else
        rb->AddRelativeTorque({0, t * 10, 0});
}

void FlightControlsPhysicsController::processPendulumTorques() {
    const Vector3 e = transform().eulerAngles();
    float p = SignedAngle(-e.x);
    const float r = SignedAngle(-e.z);
    // Taking off the hub's own pitch makes the balance point the one where the rotor is level, not
    // the fuselage.
    if (mainRotorTransform) p -= SignedAngle(mainRotorTransform->localEulerAngles().x);
    // The levelling torque grows with lift: at 20000 N and a factor of 0.25, a 10 degree roll
    // gives 5000 * 0.174, about 870 N·m.
    const float k = pendulumEffectFactor * actualLift;
    rb->AddRelativeTorque({k * std::sin(p * 0.017453292f), 0, k * std::sin(r * 0.017453292f)});
}

Vector3 FlightControlsPhysicsController::getTailRotorPosition() const {
    if (tailRotorTransform) return tailRotorTransform->position();
    const Transform& t = transform();
    return t.position() - t.forward() * 5.f;
}

void FlightControlsPhysicsController::FixedUpdate() {
    if (!rb) return;
    processMainRotorForces(rotorEfficiency());
    processPedalsForces();
    processPendulumTorques();

    const float engine = engineSpeed();
    const float gap = desiredLift - actualLift;
    float target = 0;
    // Rising demand slows the rotor: 20000 N wanted and 15000 N reached gives 1 - 0.2 * 0.25, or
    // 95 % of the engine speed. Falling demand speeds it up: 15000 wanted against 20000 gives 105
    // %. Dividing by the larger lift limits the change to rotorSpeedChangeFactor, and the checks
    // avoid dividing by zero.
    if (gap >= 0 && !Approximately(desiredLift, 0))
        target = engine * (1 - rotorSpeedChangeFactor * gap / desiredLift);
    else if (!Approximately(actualLift, 0))
        target = engine * (1 - rotorSpeedChangeFactor * gap / actualLift);
    actualRotorSpeed = Mathf::Lerp(actualRotorSpeed, target, rotorSpeedDamping * Time::fixedDeltaTime());
}

void FlightControlsPhysicsController::DeclareFields(FieldRegistry& f) {
    f.Field("actualLift", actualLift);
    f.Field("desiredLift", desiredLift);
    f.Field("actualRotorSpeed", actualRotorSpeed);
}

}  // namespace isles::rotorwing
