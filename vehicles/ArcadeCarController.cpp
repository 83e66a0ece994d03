/*
 * Turns the driver's inputs into steer angles, torques and tyre grip for the wheel colliders at
 * each physics step, and poses the visible wheels afterwards. Start has to run first, since it
 * finds the manager and body and records the grip that the handbrake scales from.
 */
#include "vehicles/ArcadeCarController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "vehicles/VehicleManagerOld.h"
#include "vehicles/detail/WheelPose.h"

namespace isles {

void ArcadeCarController::Start() {
    manager_ = gameObject().GetComponent<VehicleManagerOld>();
    body_ = gameObject().GetComponent<Rigidbody>();
    // The position is relative to the marker's parent, so the marker belongs directly under the
    // body.
    if (body_ && CentreOfMass) body_->SetCenterOfMass(CentreOfMass->localPosition());
    rearGrip_.clear();
    // An empty wheel slot still gets an entry, which keeps the indices in step with Wheels.
    for (auto& w : Wheels) rearGrip_.push_back(w ? w->settings.sidewaysFriction.stiffness : 1.f);
}

float ArcadeCarController::SteerAngle(float dt) {
    VehicleManagerOld* m = manager_.get();
    if (m && m->IsAi && m->TheAgent) {
        // The pilot agent is the heading source; an obstacle episode keeps its first angle.
        if (!(m->IsReverse && holding_)) steer_ = Mathf::DeltaAngle(transform().eulerAngles().y, m->TheAgent->yaw());
        // Set after the angle is taken, so the first step of an episode still reads the agent and
        // later steps hold that angle.
        holding_ = m->IsReverse;
        return steer_;
    }
    holding_ = false;
    // With a 0.02 s step this moves at most 2.8 degrees, so full lock takes about 0.23 s.
    steer_ = Mathf::MoveTowards(steer_, Mathf::Clamp(Steering, -1.f, 1.f) * MaxSteerAngle, SteerSpeed * dt);
    return steer_;
}

void ArcadeCarController::FixedUpdate() {
    const float dt = Time::deltaTime();
    const float steer = SteerAngle(dt);
    Rigidbody* body = body_.get();
    const Vector3 velocity = body ? body->velocity : Vector3{};
    const float forwardSpeed = Vector3::Dot(velocity, transform().forward());

    float motor = 0, brake = 0;
    if (IsPlayer) {
        const float input = Mathf::Clamp(Throttle, -1.f, 1.f);
        // Within 1 m/s of standstill, opposite throttle drives instead of braking. Full reverse
        // gives 2500 of brake at 5 m/s, but -540 of motor torque at 0.5 m/s.
        const bool against = (input > 0 && forwardSpeed < -1) || (input < 0 && forwardSpeed > 1);
        if (against)
            brake = std::fabs(input) * MaxBrakeTorque;
        else
            motor = input * MaxMotorTorque * (input < 0 ? 0.6f : 1.f);
        if (std::fabs(forwardSpeed) > MaxSpeed && motor * forwardSpeed > 0) motor = 0;
    }
    const bool seatedPlayer = IsPlayer && manager_ && manager_->TheP && !manager_->IsAi;
    const bool handbrake = HandBrake || (seatedPlayer && Input::GetButton("Jump"));
    const int count = static_cast<int>(Wheels.size());
    for (int i = 0; i < count; ++i) {
        WheelCollider* w = Wheels[size_t(i)].get();
        if (!w) continue;
        const bool rear = i >= SteeredWheels;
        if (i < SteeredWheels) w->steerAngle = steer;
        w->motorTorque = (i >= DriveFrom && !(handbrake && rear)) ? motor : 0.f;
        w->brakeTorque = brake;
        if (rear) {
            // The larger torque wins, so the handbrake cannot weaken a harder foot brake.
            if (handbrake) w->brakeTorque = std::max(brake, HandBrakeTorque);
            const float grip = size_t(i) < rearGrip_.size() ? rearGrip_[size_t(i)] : 1.f;
            // Scaled from the recorded grip, so the loss does not build up step after step. Below
            // 2 m/s the full grip holds a parked car in place.
            w->settings.sidewaysFriction.stiffness = handbrake && std::fabs(forwardSpeed) > 2 ? grip * HandBrakeGrip : grip;
        }
    }
    if (body) body->AddForce(-transform().up() * (Downforce * velocity.sqrMagnitude()));
}

void ArcadeCarController::LateUpdate() {
    for (size_t i = 0; i < Wheels.size() && i < WheelMeshes.size(); ++i)
        if (Wheels[i]) detail::PoseWheelMesh(*Wheels[i], WheelMeshes[i].get());
}

}  // namespace isles
