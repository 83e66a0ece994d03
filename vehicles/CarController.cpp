/*
 * Splits the driving between two callbacks that share the braked flag. Update samples the
 * handbrake, loads the rear wheels with brake torque and turns the wheel meshes; FixedUpdate
 * releases the brakes and applies drive torque only while the flag is clear. Steering is written
 * in FixedUpdate whether or not the handbrake is held.
 */
#include "vehicles/CarController.h"

#include "common/PlayerFace.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "vehicles/VehicleManagerOld.h"

namespace isles {

void CarController::Start() {
    manager_ = gameObject().GetComponent<VehicleManagerOld>();
    if (!rb) rb = gameObject().GetComponent<Rigidbody>();
    if (rb && centreofmass) rb->SetCenterOfMass(centreofmass->localPosition());
}

void CarController::Update() {
    braked = Input::GetButton("Jump");
    if (braked) {
        for (WheelCollider* w : {WheelRL.get(), WheelRR.get()}) {
            if (!w) continue;
            w->brakeTorque = maxBrakeTorque * 20;
            // FixedUpdate leaves motorTorque alone while braked, so without this the last drive
            // torque would keep pushing against the brake.
            w->motorTorque = 0;
        }
    }
    const float dt = Time::deltaTime();
    const std::pair<WheelCollider*, Transform*> wheels[] = {{WheelFL.get(), WheelFLtrans.get()},
                                                            {WheelFR.get(), WheelFRtrans.get()},
                                                            {WheelRL.get(), WheelRLtrans.get()},
                                                            {WheelRR.get(), WheelRRtrans.get()}};
    // Revolutions per minute become degrees for this frame: 60 rpm over 0.02 s turns the mesh 7.2
    // degrees.
    for (auto [w, mesh] : wheels)
        if (w && mesh) mesh->Rotate(Vector3{dt * (w->rpm() / 60 * 360), 0, 0});
    for (int i = 0; i < 2; ++i) {
        auto [w, mesh] = wheels[i];
        if (!w || !mesh) continue;
        const Vector3 e = mesh->localEulerAngles();
        mesh->SetLocalEulerAngles({e.x, w->steerAngle - e.z, e.z});
    }
}

void CarController::FixedUpdate() {
    WheelCollider* all[] = {WheelFL.get(), WheelFR.get(), WheelRL.get(), WheelRR.get()};
    // Without this test each physics step would wipe the brake torque that Update has just set.
    if (!braked)
        for (WheelCollider* w : all)
            if (w) w->brakeTorque = 0;
    const PlayerFace* p = manager_ ? manager_->TheP.get() : nullptr;
    // Nobody at the wheel means no drive: a car left with its last torque would run away.
    const float torque = p ? maxTorque * p->V : 0.f;
    if (!braked)
        for (WheelCollider* w : {WheelRR.get(), WheelRL.get()})
            if (w) w->motorTorque = torque;
    // With no player seated, the front wheels keep their last steer angle.
    if (p)
        for (WheelCollider* w : {WheelFL.get(), WheelFR.get()})
            if (w) w->steerAngle = steerAngle * p->H;
}

}  // namespace isles
