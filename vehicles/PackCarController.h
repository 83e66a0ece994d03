#pragma once
/// The vehicle-physics pack's road-car controller, driven by GameManager's manual update: an
/// engine with a torque curve and a rev limiter, an automatic gearbox with a reverse gear, a
/// limited-slip differential on the driven axle with traction control, foot brakes with a
/// front bias, a handbrake that locks the rear wheels and loosens their grip, and steering whose
/// lock shrinks with speed. It reads the seated player's H and V from the vehicle manager.
#include <vector>

#include "common/ManualUpdatable.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class Rigidbody;
class Transform;
class WheelCollider;
class VehicleManagerOld;

class PackCarController : public ManualUpdatable {
public:
    /// Which axle the engine drives.
    enum class Drive { Rear, Front, All };

    Ref<WheelCollider> WheelFL, WheelFR, WheelRL, WheelRR;
    /// Visible wheel meshes in the same order (optional).
    Ref<Transform> MeshFL, MeshFR, MeshRL, MeshRR;
    Drive DriveType = Drive::Rear;
    /// The centre-of-mass marker (low in the body), optional.
    Ref<Transform> CentreOfMass;

    // Engine.
    float IdleRpm = 900;
    float MaxRpm = 6800;
    /// Peak torque (N m) and where the curve reaches it.
    float PeakTorque = 380;
    float PeakTorqueRpm = 4200;
    // Gearbox: forward ratios from first gear, reverse, final drive.
    std::vector<float> GearRatios{3.4f, 2.2f, 1.55f, 1.18f, 0.95f, 0.78f};
    float ReverseRatio = 3.3f;
    float FinalDrive = 3.7f;
    float ShiftUpRpm = 6200;
    float ShiftDownRpm = 2600;
    /// Seconds without drive while a gear changes.
    float ShiftTime = 0.2f;
    /// The engine's and flywheel's spin inertia (kg m^2); through the gearbox it weighs on the
    /// driven wheels, most in the low gears, which keeps a launch from flaring into wheelspin.
    float EngineInertia = 0.15f;
    /// Drivetrain efficiency.
    float Efficiency = 0.9f;
    /// 0 open differential, 1 locked.
    float DiffLock = 0.35f;
    /// Forward slip above which traction control trims torque.
    float TractionSlip = 0.25f;

    // Brakes and steering.
    float MaxBrakeTorque = 3200;
    /// Share of the braking on the front axle.
    float BrakeBias = 0.62f;
    float HandBrakeTorque = 7000;
    /// Sideways grip of the rear tyres while the handbrake is held, as a fraction.
    float HandBrakeGrip = 0.3f;
    float MaxSteerAngle = 34;
    /// Lock left at HighSpeed (m/s) and above.
    float HighSpeedSteerAngle = 7;
    float HighSpeed = 40;
    float SteerSpeed = 120;
    /// Downward force per (m/s)^2 (N).
    float Downforce = 1.2f;
    /// Air drag against the motion per (m/s)^2 (N); with the engine it sets the top speed.
    float AirDrag = 0.45f;

    // Inputs, refreshed from the seated player every update.
    float ThrottleInput = 0, BrakeInput = 0, SteerInput = 0;
    bool HandBrakeInput = true;

    // State.
    float EngineRpm = 0;
    /// Current gear: -1 reverse, 1.. forward.
    int Gear = 1;
    float SpeedKmh = 0;
    /// Engine torque produced at the last update (N m).
    float EngineTorque = 0;
    float SteerAngle = 0;

    /// Torque (N m) at full throttle at an engine speed: rises from idle to the peak, falls
    /// toward the limiter, nothing past it.
    float TorqueAt(float rpm) const;
    /// Reads the driver's input and runs engine, gearbox, differential, brakes and steering.
    void ManualUpdate() override;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void ReadInput();
    void Shift(float forwardSpeed, float roadRpm);
    void DriveAxle(WheelCollider* left, WheelCollider* right, float torque, float roadSpeed);
    Ref<VehicleManagerOld> manager_;
    Ref<Rigidbody> body_;
    float shiftUntil_ = 0;
    float rearGrip_ = 1;
    float wheelMass_ = 20;
};

}  // namespace isles
