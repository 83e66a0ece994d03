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

// The most drive torque the tyre can pass to the road at its grip peak (N m), less what its
// cornering already takes of its grip; a wheel in the air gets a little, so it does not spin up
// to the limiter.
float GripTorque(const WheelCollider* w) {
    WheelHit hit;
    if (!w->GetGroundHit(hit)) return 50;
    const WheelFrictionCurve& f = w->settings.forwardFriction;
    const WheelFrictionCurve& side = w->settings.sidewaysFriction;
    const float cornering = Mathf::Clamp01(Mathf::SafeDivide(side.Evaluate(std::fabs(hit.sidewaysSlip)), side.extremumValue));
    const float left = std::sqrt(std::max(1 - cornering * cornering, 0.2f));
    return hit.force * f.extremumValue * f.stiffness * w->radius * 1.05f * left;
}

// Drive torque held near the tyre's grip peak. The slip is judged on the wheel's settled spin
// against the road speed: the contact's own slip is taken before the tyre's reaction and reads
// high on every launch.
float TractionLimited(const WheelCollider* w, float torque, float roadSpeed, float slipLimit) {
    const float direction = Mathf::Sign(torque);
    const float rim = w->rpm() * (2 * Mathf::PI / 60) * w->radius;
    const float slip = (rim - roadSpeed) / std::max(std::fabs(roadSpeed), 1.f) * direction;
    const float trim = slip > slipLimit ? Mathf::Clamp(1 - (slip - slipLimit) * 4, 0.2f, 1.f) : 1.f;
    return direction * std::min(std::fabs(torque), GripTorque(w)) * trim;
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
    if (WheelRL) {
        rearGrip_ = WheelRL->settings.sidewaysFriction.stiffness;
        wheelMass_ = WheelRL->settings.mass;
    }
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

void PackCarController::Shift(float forwardSpeed, float roadRpm) {
    const float now = Time::time();
    if (Gear < 1 || now < shiftUntil_ || forwardSpeed < 0.5f) return;
    const int top = static_cast<int>(GearRatios.size());
    if (roadRpm > ShiftUpRpm && Gear < top) {
        ++Gear;
        shiftUntil_ = now + ShiftTime;
    } else if (roadRpm < ShiftDownRpm && Gear > 1) {
        --Gear;
        shiftUntil_ = now + ShiftTime;
    }
}

void PackCarController::DriveAxle(WheelCollider* left, WheelCollider* right, float torque, float roadSpeed) {
    if (!left || !right) return;
    // A limited-slip differential sends more of the torque to the slower wheel.
    const float l = left->rpm(), r = right->rpm();
    const float bias = DiffLock * Mathf::Clamp((r - l) / (std::fabs(l) + std::fabs(r) + 10), -1.f, 1.f);
    // Traction control holds each driven tyre near its grip peak.
    left->motorTorque = TractionLimited(left, torque * (0.5f + 0.5f * bias), roadSpeed, TractionSlip);
    right->motorTorque = TractionLimited(right, torque * (0.5f - 0.5f * bias), roadSpeed, TractionSlip);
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
    // The clutch slips below the launch speed, so the engine never falls under idle and pulls
    // away from halfway to its torque peak. The gearbox shifts on the road speed, not on the
    // spin of the driven wheels, so wheelspin at a launch does not throw it into a high gear.
    const float launchRpm = IdleRpm + drive * std::max(PeakTorqueRpm - IdleRpm, 0.f) * 0.5f;
    EngineRpm = std::max({IdleRpm, std::fabs(wheelRpm * ratio * FinalDrive), launchRpm});
    const float drivenRadius = DriveType == Drive::Front ? fl->radius : rl->radius;
    const float roadRpm = std::fabs(forwardSpeed) / (2 * Mathf::PI * std::max(drivenRadius, 0.05f)) * 60 * std::fabs(ratio) * FinalDrive;
    Shift(forwardSpeed, roadRpm);
    const bool shifting = Time::time() < shiftUntil_;
    EngineTorque = shifting ? 0.f : TorqueAt(EngineRpm) * drive;
    const float axle = EngineTorque * ratio * FinalDrive * Efficiency;

    for (WheelCollider* w : {fl, fr, rl, rr}) {
        w->motorTorque = 0;
        w->settings.mass = wheelMass_;
    }
    // The engine's inertia seen at each driven wheel: I (ratio)^2 shared by the wheels, as the
    // mass of a disc of the wheel's radius.
    const bool front = DriveType != Drive::Rear, rear = DriveType != Drive::Front;
    const float gearing = ratio * FinalDrive;
    const float shared = EngineInertia * gearing * gearing / ((front ? 2 : 0) + (rear ? 2 : 0));
    for (WheelCollider* w : {fl, fr, rl, rr}) {
        const bool driven = (w == fl || w == fr) ? front : rear;
        if (driven && !shifting) w->settings.mass = wheelMass_ + 2 * shared / std::max(w->radius * w->radius, 0.01f);
    }
    switch (DriveType) {
        case Drive::Front: DriveAxle(fl, fr, axle, forwardSpeed); break;
        case Drive::All:
            DriveAxle(fl, fr, axle * 0.5f, forwardSpeed);
            DriveAxle(rl, rr, axle * 0.5f, forwardSpeed);
            break;
        default: DriveAxle(rl, rr, axle, forwardSpeed); break;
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

}

// The air's forces act once per physics step, so they do not grow with the frame rate.
void PackCarController::FixedUpdate() {
    if (!body_ || body_->isKinematic) return;
    const Vector3 v = body_->velocity;
    body_->AddForce(-transform().up() * (Downforce * v.sqrMagnitude()) - v * (AirDrag * v.magnitude()));
}

void PackCarController::LateUpdate() {
    const std::pair<WheelCollider*, Transform*> wheels[] = {
        {WheelFL.get(), MeshFL.get()}, {WheelFR.get(), MeshFR.get()}, {WheelRL.get(), MeshRL.get()}, {WheelRR.get(), MeshRR.get()}};
    for (auto [w, mesh] : wheels)
        if (w) detail::PoseWheelMesh(*w, mesh);
}

}  // namespace isles
