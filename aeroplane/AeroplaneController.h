#pragma once
/// The aeroplane package's flight controller (aeroplanes, and the propulsion of boats and
/// seaplanes): thrust from a throttle, lift that grows with the square of the airspeed and with
/// the angle of attack up to the stall, quadratic air drag with air brakes, and ailerons,
/// elevator and rudder whose authority grows with airspeed. A banked aeroplane yaws into the
/// turn and its velocity follows the nose, so rolling and pulling turns it.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class Rigidbody;

class AeroplaneController : public Behaviour {
public:
    /// Thrust at full throttle (N).
    float MaxEnginePower = 40000;
    /// Airspeed (m/s) at which the wings carry the weight at zero angle of attack.
    float LevelLiftSpeed = 38;
    /// Lift gained per degree of angle of attack, as a fraction of the level lift.
    float LiftPerDegree = 1.f / 6.f;
    /// Angle of attack (degrees) beyond which lift stops growing.
    float StallAngle = 14;
    /// Air drag: force = AirDrag * speed^2 (N s^2/m^2); air brakes multiply it.
    float AirDrag = 0.5f;
    float AirBrakesEffect = 4;
    /// How fast the velocity turns toward the nose (per m/s of airspeed per second).
    float AerodynamicEffect = 0.02f;
    /// Angular accelerations (rad/s^2) at full input and full control authority.
    float RollEffect = 6;
    float PitchEffect = 1.2f;
    float YawEffect = 0.4f;
    /// Weathervane stability: nose turned toward the flight path per radian of angle of attack
    /// (pitch) and of sideslip (yaw), so full stick holds a steady angle below the stall.
    float PitchStability = 6;
    float YawStability = 4;
    /// Yaw acceleration per unit of bank (the nose follows the lift into the turn).
    float BankedTurnEffect = 1.2f;
    /// Back pressure added in a bank so turns hold their height.
    float AutoTurnPitch = 1.2f;
    /// Roll back toward level when the stick is centred.
    float AutoRollLevel = 0.3f;
    /// Airspeed (m/s) at which the control surfaces reach full authority.
    float ControlSpeed = 30;
    /// Throttle change per second.
    float ThrottleChangeSpeed = 0.5f;
    /// Thrust points backwards (boats and seaplanes reversing).
    bool Reverse = false;

    // State, refreshed every physics step.
    /// Smoothed throttle, 0..1.
    float Throttle = 0;
    bool AirBrakes = false;
    float ForwardSpeed = 0;
    /// Current thrust (N), negative while reversing.
    float EnginePower = 0;
    /// Angle of attack in degrees (positive nose above the flight path).
    float AngleOfAttack = 0;
    /// Bank in degrees, positive right wing down.
    float RollAngle = 0;
    float RollInput = 0, PitchInput = 0, YawInput = 0, ThrottleInput = 0;

    /// One physics step of flight with these control inputs, -1..1: roll positive right, pitch
    /// positive nose up, yaw positive right; a throttle below 0 idles the engine.
    void Move(float roll, float pitch, float yaw, float throttle, bool airBrakes);

    void Awake() override;

private:
    Ref<Rigidbody> body_;
};

}  // namespace isles
