/*
 * Does all its driving in Update: it picks an input source, steers the first two wheels every
 * frame, then passes a time gate before writing torques and posing the meshes. The seated player
 * comes from the vehicle manager, while touch values and the handbrake come from the game manager.
 */
#include "vehicles/CustomCar.h"

#include "common/PlayerFace.h"
#include "common/GameManagerFace.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "vehicles/VehicleManagerOld.h"
#include "vehicles/detail/GroundFollow.h"

namespace isles {

void CustomCar::Start() {
    manager_ = gameObject().GetComponent<VehicleManagerOld>();
    if (!TheMan) TheMan = GameManagerFace::Find();
    if (!Rbdy) Rbdy = gameObject().GetComponent<Rigidbody>();
}

void CustomCar::Update() {
    const VehicleManagerOld* m = manager_.get();
    const bool seated = m && m->TheP;
    const GameManagerFace* gm = TheMan.get();
    if (seated && gm && gm->IsAndroid) {
        x = gm->TouchX;
        y = gm->TouchY;
    } else if (seated) {
        x = Input::GetAxis("Horizontal");
        y = m->Health > 0 ? Input::GetAxis("Vertical") : 0.f;
    } else {
        // Only the throttle is cleared when the seat is empty; x keeps its last value, so the
        // wheels stay turned.
        y = 0;
    }
    // Set every frame, so moving the marker during play takes effect.
    if (Rbdy && TheCog) Rbdy->SetCenterOfMass(TheCog->localPosition());
    SteerAngle = x * MaxSteerAngle;
    for (size_t i = 0; i < 2 && i < TheWheels.size(); ++i)
        if (TheWheels[i]) TheWheels[i]->steerAngle = SteerAngle;

    const float now = Time::time();
    // At 4 ms a frame, the 0.01 s gate lets through every third frame.
    if (!(RefreshTimestamp < now)) return;
    const bool handBrake = gm && gm->HandBrake;
    for (size_t i = 0; i < TheWheels.size(); ++i) {
        WheelCollider* w = TheWheels[i].get();
        if (!w) continue;
        w->motorTorque = AccTorque * y;
        w->brakeTorque = handBrake ? BrakeTorque : 0.f;
        Transform* mesh = i < WheelMesh.size() ? WheelMesh[i].get() : nullptr;
        if (!mesh) continue;
        Vector3 position;
        Quaternion rotation;
        w->GetWorldPose(position, rotation);
        mesh->SetPositionAndRotation(position, rotation);
        // Replaces the position from the wheel pose just set; the rotation from that pose stays.
        mesh->SetPosition(detail::GroundFollowPosition(*w, wheelCCenter, hit));
    }
    RefreshTimestamp = now + 0.01f;
}

}  // namespace isles
