/*
 * Flies the helicopter from one engine force and the steering vector hMove. Each physics step the
 * throttle adjusts the force, then lift, yaw and thrust act on HelicopterModel and, with a driver,
 * the body tilts to match the steering. hMove is fed by TouchControls when the game manager
 * reports IsAndroid, otherwise by OnKeyPressed through the panel subscription made in Start. Both
 * start from SelfCentring and end in ApplySteering, so the steering drifts back to zero once input
 * stops.
 */
#include "helicopter/HelicopterController.h"

#include <cmath>

#include "common/GameManagerFace.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "helicopter/HeliRotorController.h"
#include "common/VehicleManagerFace.h"

namespace isles {

// The outputs saturate well before the force does: the main rotors reach their 3000 limit at a
// force of 37.5, the sound its 1.2 pitch at 48 and the tail rotor its limit at 75.
void HelicopterController::SetEngineForce(float f) {
    if (HeliRotorController* r = MainRotorController.get()) r->SetRotarSpeed(f * 80);
    if (HeliRotorController* r = MainRotorController2.get()) r->SetRotarSpeed(f * 80);
    if (HeliRotorController* r = SubRotorController.get()) r->SetRotarSpeed(f * 40);
    if (AudioSource* s = HelicopterSound.get()) s->pitch = Mathf::Clamp(f / 40, 0.f, 1.2f);
    _engineForce = f;
}

void HelicopterController::Awake() {
    if (!HelicopterModel) HelicopterModel = gameObject().GetComponent<Rigidbody>();
}

void HelicopterController::Start() {
    if (!ControlPanel) {
        auto panels = gameObject().scene().FindObjectsOfType<isles::ControlPanel>();
        if (!panels.empty()) ControlPanel = panels.front();
    }
    if (isles::ControlPanel* panel = ControlPanel.get()) {
        Ref<HelicopterController> self(this);
        subscription_ = panel->Subscribe([self](const std::vector<PressedKeyCode>& keys) {
            if (self) self->OnKeyPressed(keys);
        });
        // Kept apart from the public ControlPanel field, so OnDestroy returns the id to the panel
        // that issued it even if that field has been reassigned.
        subscribedTo_ = panel;
    }
    if (!TheManager) TheManager = GameManagerFace::Find();
    manager_ = gameObject().GetComponentInParent<VehicleManagerFace>();
}

void HelicopterController::OnDestroy() {
    if (isles::ControlPanel* panel = subscribedTo_.get()) panel->Unsubscribe(subscription_);
}

bool HelicopterController::TouchMode() const {
    const GameManagerFace* gm = TheManager.get();
    return gm && gm->IsAndroid;
}

// Without a vehicle manager there is no health to check, and a driver alone is enough.
bool HelicopterController::Flying() const {
    const VehicleManagerFace* vm = manager_.get();
    return HasDriver && (!vm || vm->Health > 0);
}

void HelicopterController::FixedUpdate() {
    if (const GameManagerFace* gm = TheManager.get(); gm && gm->PlaneEngineSlider)
        SliderValue = gm->PlaneEngineSlider->value();
    // The throttle comes first so that Lift uses this step's force. Movement then lets the force
    // sink, which Lift sees on the next step.
    EngineStep();
    if (TouchMode()) TouchControls();
    Lift();
    Movement();
    if (HasDriver) Tilt();
}

void HelicopterController::EngineStep() {
    if (!Flying()) {
        SetEngineForce(0);
        hMove = {};
        return;
    }
    // The limits apply before the slider is added: 200 with the slider at 1 becomes 201 and is cut
    // back on the next step. The lower limit takes a stopped engine straight to 10 when a driver
    // gets in.
    if (_engineForce > 200) SetEngineForce(200);
    if (_engineForce < 10) SetEngineForce(10);
    // Throttling down works twice as fast: a slider at 0.5 adds 0.5 per physics step, one at -0.5
    // takes off 1.
    SetEngineForce(_engineForce + (SliderValue <= 0 ? SliderValue * 2 : SliderValue));
}

void HelicopterController::Lift() {
    Rigidbody* body = HelicopterModel.get();
    if (!body) return;
    // Uses the world height, not the height above the ground. Multiplying by mass makes the
    // acceleration independent of it: force 100 at 50 m of 100 gives 100 * 0.5 / 5 = 10 m/s², just
    // above normal gravity.
    const float r = Mathf::Clamp01(Mathf::SafeDivide(transform().position().y, EffectiveHeight));
    body->AddRelativeForce(Vector3::up() * (Mathf::Lerp(0, _engineForce, 1 - r) * body->mass / 5));
}

void HelicopterController::Movement() {
    const float step = Time::deltaTime();
    if (!HasDriver) {
        if (IsOnGround)
            SetEngineForce(Mathf::MoveTowards(_engineForce, 0, AccelerateSpeed * step));
        else
            SetEngineForce(Mathf::MoveTowards(_engineForce, 5, AccelerateSpeed * 5 * step));
    } else if (!Input::GetKey(Key::LeftShift)) {
        SetEngineForce(Mathf::MoveTowards(_engineForce, 5, AccelerateSpeed * step));
    }
    Rigidbody* body = HelicopterModel.get();
    if (!body) return;
    // Forward flight weakens the turn: with x = 1 and y = 1 the result is 1.5 - 1 = 0.5, while
    // with y at or below 0 it stays 1.
    const float t = Mathf::Lerp(hMove.x, hMove.x * (turnTiltForcePercent - std::fabs(hMove.y)), std::max(0.f, hMove.y));
    // TurnForce sets both the size of the turn and how quickly hTurn gets there.
    hTurn = Mathf::Lerp(hTurn, TurnForce * t, step * TurnForce);
    body->AddRelativeTorque({0, hTurn * body->mass, 0});
    // Backward input gives no thrust. It works through Tilt, which turns the body and with it the
    // direction of the lift.
    body->AddRelativeForce(Vector3::forward() * std::max(0.f, ForwardForce * hMove.y * body->mass));
}

void HelicopterController::Tilt() {
    const float step = Time::deltaTime();
    hTilt.x = Mathf::Lerp(hTilt.x, hMove.x * TurnTiltForce, step);
    hTilt.y = Mathf::Lerp(hTilt.y, hMove.y * ForwardTiltForce, step);
    // Pitch and roll are overwritten and the current yaw is kept, so the torques from Movement and
    // Yaw still turn the helicopter.
    transform().SetLocalRotation(Quaternion::Euler(hTilt.y, transform().localEulerAngles().y, -hTilt.x));
}

Vector2 HelicopterController::SelfCentring() const {
    const float step = Time::deltaTime();
    auto back = [step](float v) { return v > 0 ? -step : (v < 0 ? step : 0.f); };
    return {back(hMove.x), back(hMove.y)};
}

void HelicopterController::ApplySteering(Vector2 delta) {
    hMove.x = Mathf::Clamp(hMove.x + delta.x, -1.f, 1.f);
    hMove.y = Mathf::Clamp(hMove.y + delta.y, -1.f, 1.f);
}

void HelicopterController::Yaw(float sign) {
    if (Rigidbody* body = HelicopterModel.get())
        body->AddRelativeTorque({0, sign * (turnForcePercent - std::fabs(hMove.y)) * body->mass, 0});
}

void HelicopterController::TouchControls() {
    if (!HasDriver) return;
    const GameManagerFace* gm = TheManager.get();
    const GameObject* stickObject = gm ? gm->PlaneDirections.get() : nullptr;
    const Joystick* stick = stickObject ? stickObject->GetComponentInChildren<Joystick>(true) : nullptr;
    const Vector2 in = stick ? stick->inputVector() : Vector2{};
    const float step = Time::deltaTime();
    Vector2 d = SelfCentring();
    if (!IsOnGround) {
        if (in.x >= 0.5f) Yaw(1);
        if (in.x <= -0.5f) Yaw(-1);
        if (in.y >= 0.4f) d.y = step;
        if (in.y <= -0.4f) d.y = -step;
        if (in.x >= 0.4f) d.x = step;
        if (in.x <= -0.4f) d.x = -step;
    }
    ApplySteering(d);
}

void HelicopterController::OnKeyPressed(const std::vector<PressedKeyCode>& keys) {
    if (!HasDriver || TouchMode()) return;
    const float step = Time::deltaTime();
    Vector2 d = SelfCentring();
    for (PressedKeyCode key : keys) {
        if (key == PressedKeyCode::SpeedDownPressed) {
            if (_engineForce < 0) SetEngineForce(0);
            continue;
        }
        if (IsOnGround) continue;
        switch (key) {
            // Keys arrive in keyCodes order, so of two opposite keys the later one wins: Back over
            // Forward, Right over Left. TurnLeft and TurnRight each add a torque, and the two
            // cancel.
            case PressedKeyCode::ForwardPressed: d.y = step; break;
            case PressedKeyCode::BackPressed: d.y = -step; break;
            case PressedKeyCode::LeftPressed: d.x = -step; break;
            case PressedKeyCode::RightPressed: d.x = step; break;
            case PressedKeyCode::TurnLeftPressed: Yaw(-1); break;
            case PressedKeyCode::TurnRightPressed: Yaw(1); break;
            default: break;
        }
    }
    ApplySteering(d);
}

void HelicopterController::DeclareFields(FieldRegistry& f) {
    f.Field("EngineForce", _engineForce);
    f.Field("HasDriver", HasDriver);
    f.Field("IsOnGround", IsOnGround);
    f.Field("EffectiveHeight", EffectiveHeight);
    f.Field("hMove", hMove);
    f.Field("hTilt", hTilt);
    f.Field("hTurn", hTurn);
    f.Field("SliderValue", SliderValue);
}

}  // namespace isles
