/*
 * Looks up the vehicle, trailer and body among the parents once in Start, then each Update sends
 * the wheel collider down one of two paths. Plane wheels get brake, drive and steering from the
 * slider and stick, while other wheels under a trailer roll freely and move their mesh. A wheel
 * that is neither is left alone.
 */
#include "vehicles/Wheel.h"

#include "common/GameManagerFace.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Joystick.h"
#include "vehicles/Trailer.h"
#include "vehicles/VehicleManagerOld.h"
#include "vehicles/detail/GroundFollow.h"

namespace isles {
namespace {

// The plane direction joystick's left stick, as the touch layout shows it.
Vector2 PlaneStick(const GameManagerFace& gm) {
    if (!gm.PlaneDirections) return {};
    const Joystick* stick = gm.PlaneDirections->GetComponentInChildren<Joystick>(true);
    return stick ? stick->inputVector() : Vector2{};
}

}  // namespace

void Wheel::Start() {
    if (!TheMan) TheMan = GameManagerFace::Find();
    vehicle_ = gameObject().GetComponentInParent<VehicleManagerOld>();
    trailer_ = gameObject().GetComponentInParent<Trailer>();
    body_ = gameObject().GetComponentInParent<Rigidbody>();
}

void Wheel::Update() {
    WheelCollider* w = wheelC.get();
    if (!w) return;
    if (IsPlaneWheel)
        PlaneWheel(*w);
    else if (trailer_)
        TrailerWheel(*w);
}

void Wheel::PlaneWheel(WheelCollider& w) {
    // Without a vehicle or its TheP the wheel is held by the brake and no control is read.
    if (!vehicle_ || !vehicle_->TheP) {
        w.brakeTorque = 1000;
        return;
    }
    const GameManagerFace* gm = TheMan.get();
    const float touchY = gm ? gm->TouchY : 0.f;
    if (Input::GetAxis("Vertical") != 0 || touchY != 0) w.motorTorque = 0.1f;
    const float slider = gm && gm->PlaneEngineSlider ? gm->PlaneEngineSlider->value() : 0.f;
    const bool touch = gm && gm->IsAndroid;
    const Vector2 stick = touch ? PlaneStick(*gm) : Vector2{Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")};
    if (slider < -0.8f) {
        // The slider is negative here, so the product is a positive torque: -0.9 gives 900 and -1
        // gives 1000.
        w.brakeTorque = slider * -1000;
    } else {
        w.brakeTorque = 0;
        w.motorTorque = stick.y * (body_ ? body_->mass : 0.f) * 0.5f;
    }
    if (IsSteerWheel) w.steerAngle = stick.x * 30;
}

void Wheel::TrailerWheel(WheelCollider& w) {
    const GameManagerFace* gm = TheMan.get();
    if (Input::GetAxis("Vertical") != 0 || (gm && gm->TouchY != 0)) w.motorTorque = 0.1f;
    w.brakeTorque = 0;
    // rpm / 60 * 360 is degrees per second, and the minus sets the spin direction: 60 rpm over
    // 0.02 s turns the mesh by -7.2 degrees.
    transform().Rotate(Vector3{Time::deltaTime() * (w.rpm() / -60 * 360), 0, 0});
    if (static_cast<bool>(trailer_->TheJoint)) transform().SetPosition(detail::GroundFollowPosition(w, wheelCCenter, hit));
}

}  // namespace isles
