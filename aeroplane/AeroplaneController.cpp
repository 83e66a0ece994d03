#include "aeroplane/AeroplaneController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace isles {

void AeroplaneController::Awake() { body_ = gameObject().GetComponent<Rigidbody>(); }

void AeroplaneController::Move(float roll, float pitch, float yaw, float throttle, bool airBrakes) {
    RollInput = Mathf::Clamp(roll, -1.f, 1.f);
    PitchInput = Mathf::Clamp(pitch, -1.f, 1.f);
    YawInput = Mathf::Clamp(yaw, -1.f, 1.f);
    ThrottleInput = Mathf::Clamp(throttle, -1.f, 1.f);
    AirBrakes = airBrakes;
    Rigidbody* body = body_.get();
    if (!body) return;
    const float dt = Time::deltaTime();
    const Transform& t = transform();
    const Vector3 fwd = t.forward(), up = t.up(), right = t.right();
    Vector3 v = body->velocity;
    const float speed = v.magnitude();
    ForwardSpeed = std::max(0.f, Vector3::Dot(v, fwd));
    Throttle = Mathf::MoveTowards(Throttle, std::max(ThrottleInput, 0.f), ThrottleChangeSpeed * dt);
    EnginePower = Throttle * MaxEnginePower * (Reverse ? -0.5f : 1.f);
    RollAngle = std::asin(Mathf::Clamp(-right.y, -1.f, 1.f)) * Rad2Deg;
    AngleOfAttack = speed > 1 ? std::atan2(-Vector3::Dot(v, up), Vector3::Dot(v, fwd)) * Rad2Deg : 0.f;

    Vector3 force = fwd * EnginePower;
    if (ForwardSpeed > 0.1f) {
        // Past the stall the lift gained by pitching falls away again.
        const float a = std::fabs(AngleOfAttack);
        const float effective = Mathf::Sign(AngleOfAttack) * (a <= StallAngle ? a : std::max(0.f, 2 * StallAngle - a));
        const float factor = std::max(0.f, 1 + LiftPerDegree * effective);
        const float ratio = Mathf::SafeDivide(ForwardSpeed, LevelLiftSpeed);
        const float lift = body->mass * Physics::gravity().magnitude() * ratio * ratio * factor;
        force += Vector3::Cross(v, right).normalized() * lift;
    }
    force -= v * speed * AirDrag * (AirBrakes ? AirBrakesEffect : 1.f);
    body->AddForce(force);

    // The airflow turns the flight path toward the nose, more the faster it flows.
    if (speed > 1) {
        const float along = Vector3::Dot(fwd, v / speed);
        if (along > 0) {
            const float blend = Mathf::Clamp01(along * along * ForwardSpeed * AerodynamicEffect * dt);
            body->velocity = Vector3::Lerp(v, fwd * speed, blend);
        }
    }

    const float authority = Mathf::Clamp01(Mathf::SafeDivide(ForwardSpeed, ControlSpeed));
    const float bank = -right.y;  // sine of the bank, right wing down positive
    const float rollIn = std::fabs(RollInput) > 0.05f ? -RollInput * RollEffect : bank * AutoRollLevel;
    // Positive pitch raises the nose, which is a negative turn about the right axis.
    const float pitchIn = -(PitchInput + AutoTurnPitch * std::fabs(bank)) * PitchEffect;
    // Stability turns the nose into the airflow, the tail acting like a weathervane.
    const float sideslip = speed > 1 ? std::atan2(Vector3::Dot(v, right), Vector3::Dot(v, fwd)) : 0.f;
    const float pitchTotal = pitchIn + AngleOfAttack * Deg2Rad * PitchStability;
    const float yawIn = YawInput * YawEffect + bank * BankedTurnEffect + sideslip * YawStability;
    body->AddTorque((fwd * rollIn + right * pitchTotal + up * yawIn) * authority, ForceMode::Acceleration);
}

}  // namespace isles
