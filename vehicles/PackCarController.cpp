#include "vehicles/PackCarController.h"

#include <algorithm>
#include <cmath>

#include "common/PlayerFace.h"
#include "common/GameManagerFace.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "vehicles/VehicleManagerOld.h"
#include "vehicles/detail/WheelPose.h"

namespace isles {
namespace {

// Torque scale for a wheel whose tyre slips past `limit` (spinning under drive, locking under
// brakes): trimmed so the tyre stays near its grip peak.
float SlipTrim(const WheelCollider* w, float direction, float limit) {
    WheelHit hit;
    if (!w->GetGroundHit(hit)) return 0.3f;
    const float slip = hit.forwardSlip * direction;
    return slip > limit ? Mathf::Clamp(1 - (slip - limit) * 4, 0.2f, 1.f) : 1.f;
}

}  // namespace

void PackCarController::Awake() {
    manager_ = gameObject().GetComponent<VehicleManagerOld>();
    body_ = gameObject().GetComponent<Rigidbody>();
    if (GameManagerFace* gm = GameManagerFace::Find()) gm->TheVehControler.Add(this);
}

void PackCarController::Start() {
    if (!manager_) manager_ = gameObject().GetComponent<VehicleManagerOld>();
    if (GameManagerFace* gm = GameManagerFace::Find()) gm->TheVehControler.Add(this);
    if (body_ && CentreOfMass) body_->SetCenterOfMass(CentreOfMass->localPosition());
    if (WheelRL) rearGrip_ = WheelRL->settings.sidewaysFriction.stiffness;
}

float PackCarController::TorqueAt(float rpm) const {
    if (rpm >= MaxRpm) return 0;
    if (rpm <= PeakTorqueRpm) return PeakTorque * (0.55f + 0.45f * Mathf::InverseLerp(IdleRpm, PeakTorqueRpm, rpm));
    return PeakTorque * (1 - 0.28f * Mathf::InverseLerp(PeakTorqueRpm, MaxRpm, rpm));
}

void PackCarController::ReadInput() {
    VehicleManagerOld* m = manager_.get();
    PlayerFace* p = m ? m->TheP.get() : nullptr;
    if (!p) {
        ThrottleInput = BrakeInput = 0;
        HandBrakeInput = true;
        return;
    }
    const bool alive = m->Health > 0;
    ThrottleInput = alive ? std::max(p->V, 0.f) : 0.f;
    BrakeInput = std::max(-p->V, 0.f);
    if (!alive && Gear == -1) BrakeInput = 0;
    SteerInput = Mathf::Clamp(p->H, -1.f, 1.f);
    const GameManagerFace* gm = m->TheMan.get();
    HandBrakeInput = Input::GetButton("Jump") || (gm && gm->HandBrake);
}

void PackCarController::Shift(float forwardSpeed) {
    const float now = Time::time();
    if (Gear < 1 || now < shiftUntil_ || forwardSpeed < 0.5f) return;
    const int top = static_cast<int>(GearRatios.size());
    if (EngineRpm > ShiftUpRpm && Gear < top) {
        ++Gear;
        shiftUntil_ = now + ShiftTime;
    } else if (EngineRpm < ShiftDownRpm && Gear > 1) {
        --Gear;
        shiftUntil_ = now + ShiftTime;
    }
}

void PackCarController::DriveAxle(WheelCollider* left, WheelCollider* right, float torque) {
    if (!left || !right) return;
    // A limited-slip differential sends more of the torque to the slower wheel.
    const float l = left->rpm(), r = right->rpm();
    const float bias = DiffLock * Mathf::Clamp((r - l) / (std::fabs(l) + std::fabs(r) + 10), -1.f, 1.f);
    const float direction = Mathf::Sign(torque);
    left->motorTorque = torque * (0.5f + 0.5f * bias) * SlipTrim(left, direction, TractionSlip);
    right->motorTorque = torque * (0.5f - 0.5f * bias) * SlipTrim(right, direction, TractionSlip);
}

void PackCarController::ManualUpdate() {
    ReadInput();
    WheelCollider* fl = WheelFL.get();
    WheelCollider* fr = WheelFR.get();
    WheelCollider* rl = WheelRL.get();
    WheelCollider* rr = WheelRR.get();
    if (!fl || !fr || !rl || !rr || GearRatios.empty()) return;
    const float dt = Time::deltaTime();
    const float forwardSpeed = body_ ? Vector3::Dot(body_->velocity, transform().forward()) : 0.f;
    SpeedKmh = std::fabs(forwardSpeed) * 3.6f;

    // Holding the brake at a standstill engages reverse; the throttle brings back first gear.
    if (BrakeInput > 0 && forwardSpeed < 0.5f && Gear != -1) Gear = -1;
    if (ThrottleInput > 0 && Gear == -1 && forwardSpeed > -0.5f) Gear = 1;
    const bool reverse = Gear == -1;
    const float drive = reverse ? BrakeInput : ThrottleInput;
    const float pedal = reverse ? ThrottleInput : BrakeInput;
    Gear = std::min(Gear, static_cast<int>(GearRatios.size()));
    const float ratio = reverse ? -ReverseRatio : GearRatios[size_t(Gear - 1)];

    float wheelRpm;
    switch (DriveType) {
        case Drive::Front: wheelRpm = (fl->rpm() + fr->rpm()) * 0.5f; break;
        case Drive::All: wheelRpm = (fl->rpm() + fr->rpm() + rl->rpm() + rr->rpm()) * 0.25f; break;
        default: wheelRpm = (rl->rpm() + rr->rpm()) * 0.5f; break;
    }
    // The clutch slips below the launch speed, so the engine never falls under idle.
    EngineRpm = std::max({IdleRpm, std::fabs(wheelRpm * ratio * FinalDrive), IdleRpm + drive * 1600});
    Shift(forwardSpeed);
    const bool shifting = Time::time() < shiftUntil_;
    EngineTorque = shifting ? 0.f : TorqueAt(EngineRpm) * drive;
    const float axle = EngineTorque * ratio * FinalDrive * Efficiency;

    for (WheelCollider* w : {fl, fr, rl, rr}) w->motorTorque = 0;
    switch (DriveType) {
        case Drive::Front: DriveAxle(fl, fr, axle); break;
        case Drive::All:
            DriveAxle(fl, fr, axle * 0.5f);
            DriveAxle(rl, rr, axle * 0.5f);
            break;
        default: DriveAxle(rl, rr, axle); break;
    }

    // Foot brakes with a front bias and anti-lock trimming.
    const float direction = -Mathf::Sign(forwardSpeed);
    for (WheelCollider* w : {fl, fr}) w->brakeTorque = pedal * MaxBrakeTorque * BrakeBias * SlipTrim(w, direction, TractionSlip);
    for (WheelCollider* w : {rl, rr}) w->brakeTorque = pedal * MaxBrakeTorque * (1 - BrakeBias) * SlipTrim(w, direction, TractionSlip);
    const bool sliding = HandBrakeInput && std::fabs(forwardSpeed) > 2;
    for (WheelCollider* w : {rl, rr}) {
        if (HandBrakeInput) {
            w->brakeTorque = std::max(w->brakeTorque, HandBrakeTorque);
            w->motorTorque = 0;
        }
        w->settings.sidewaysFriction.stiffness = sliding ? rearGrip_ * HandBrakeGrip : rearGrip_;
    }

    const float lock = Mathf::Lerp(MaxSteerAngle, HighSpeedSteerAngle, std::fabs(forwardSpeed) / HighSpeed);
    SteerAngle = Mathf::MoveTowards(SteerAngle, SteerInput * lock, SteerSpeed * dt);
    fl->steerAngle = fr->steerAngle = SteerAngle;
    if (body_) body_->AddForce(-transform().up() * (Downforce * body_->velocity.sqrMagnitude()));
}

void PackCarController::LateUpdate() {
    const std::pair<WheelCollider*, Transform*> wheels[] = {
        {WheelFL.get(), MeshFL.get()}, {WheelFR.get(), MeshFR.get()}, {WheelRL.get(), MeshRL.get()}, {WheelRR.get(), MeshRR.get()}};
    for (auto [w, mesh] : wheels)
        if (w) detail::PoseWheelMesh(*w, mesh);
}

}  // namespace isles
