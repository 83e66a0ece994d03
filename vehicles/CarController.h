#pragma once
/// A four-wheel, rear-wheel-drive car on wheel colliders, driven by the seated player's stick
/// and held by the handbrake (the "Jump" button).
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class Rigidbody;
class Transform;
class WheelCollider;
class VehicleManagerOld;

class CarController : public Behaviour {
public:
    Ref<WheelCollider> WheelFL, WheelFR, WheelRL, WheelRR;
    Ref<Transform> WheelFLtrans, WheelFRtrans, WheelRLtrans, WheelRRtrans;
    /// The handbrake button was held this frame.
    bool braked = false;
    float maxBrakeTorque = 500;
    Ref<Rigidbody> rb;
    /// Its local position becomes the body's centre of mass.
    Ref<Transform> centreofmass;
    float maxTorque = 1000;
    float steerAngle = 30;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    Ref<VehicleManagerOld> manager_;
};

}  // namespace isles
