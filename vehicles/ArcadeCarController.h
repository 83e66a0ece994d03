#pragma once
/// The arcade car drive component: one motor torque for the driven wheels, brakes, a
/// handbrake that locks the rear wheels and loosens their grip so the tail slides, steering
/// smoothed toward its input, and downforce that grows with speed. Under an AI driver the
/// steered wheels copy the pilot agent's heading (the vehicle manager's AI steering rule).
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class Rigidbody;
class Transform;
class WheelCollider;
class VehicleManagerOld;

class ArcadeCarController : public Behaviour {
public:
    /// Inputs come from a driver (player or AI); off, the car gets no throttle.
    bool IsPlayer = false;
    /// Locks the rear wheels (on while parked).
    bool HandBrake = true;
    /// Steering and throttle inputs, -1..1.
    float Steering = 0;
    float Throttle = 0;

    /// Every wheel; the first SteeredWheels are steered, the DriveFrom.. onwards driven.
    std::vector<Ref<WheelCollider>> Wheels;
    /// Visible wheel meshes, parallel to Wheels (entries may be empty).
    std::vector<Ref<Transform>> WheelMeshes;
    int SteeredWheels = 2;
    /// First driven wheel; 0 drives them all.
    int DriveFrom = 2;
    /// Motor torque per driven wheel at full throttle (N m).
    float MaxMotorTorque = 900;
    /// Foot-brake torque per wheel (N m).
    float MaxBrakeTorque = 2500;
    /// Handbrake torque on the rear wheels (N m).
    float HandBrakeTorque = 6000;
    /// Sideways grip of the rear tyres while the handbrake is held, as a fraction.
    float HandBrakeGrip = 0.45f;
    float MaxSteerAngle = 32;
    /// Steering follows its input at this many degrees per second.
    float SteerSpeed = 140;
    /// No more drive above this speed (m/s).
    float MaxSpeed = 30;
    /// Downward force per (m/s)^2 of speed (N).
    float Downforce = 1.5f;
    /// The centre-of-mass marker (low in the body), optional.
    Ref<Transform> CentreOfMass;

    /// The steer angle the steered wheels were given at the last physics step.
    float CurrentSteerAngle() const { return steer_; }

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    float SteerAngle(float dt);
    Ref<VehicleManagerOld> manager_;
    Ref<Rigidbody> body_;
    std::vector<float> rearGrip_;
    float steer_ = 0;
    bool holding_ = false;
};

}  // namespace isles
