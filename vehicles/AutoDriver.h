#pragma once
/// The driver bot: drives the vehicle the player sits in toward a target through the player's
/// own controls. On roads it follows the vehicle's pilot agent (the AI driver's heading source
/// and front probes, run by VehicleManagerOld's AI step); on water it steers straight for the
/// target; in the arcade helicopter it cruises at a safe height and descends to the target; in
/// aeroplanes and seaplanes its air autopilot takes off and flies the line to the target.
#include <vector>

#include "engine/core/Math.h"
#include "vehicles/AirAutopilot.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class VehicleManagerOld;
class HelicopterController;
class Floater;
class BikeController;
class AeroplaneController;

/// How the bot drives; the defaults suit the world's vehicles.
struct AutoDriverSettings {
    /// Heading error at which the steering is at full lock (deg).
    float fullLockAngle = 30;
    /// Beyond this heading error the throttle eases to cornerThrottle (deg).
    float cornerAngle = 45;
    float cornerThrottle = 0.35f;
    /// Below this speed the bot keeps full throttle whatever the heading error (m/s).
    float cornerSpeed = 6;
    /// Speed through a gentle and through a hairpin corner, and the braking it plans with
    /// (m/s, m/s, m/s^2). Corners gentler than gentleAngle (deg) take no braking.
    float gentleCornerSpeed = 20, hairpinSpeed = 7, braking = 7;
    float gentleAngle = 20;
    /// Near the target the bot slows to hairpinSpeed unless it points at it within this (deg, m).
    float approachAngle = 10, approachDistance = 30;
    /// Motorbikes take corners at this share of the car speeds.
    float bikeCornerShare = 0.75f;
    /// The fastest the bot runs a boat (m/s).
    float boatTopSpeed = 24;
    /// How fast a boat at full helm turns (rad/s).
    float boatTurnRate = 0.5f;
    /// Stuck: below this speed (m/s) for stuckTime (s) it backs off for backOffTime (s).
    float stuckSpeed = 1;
    float stuckTime = 2;
    float backOffTime = 1.5f;
    /// The helicopter keeps this high above the roofs, ground or water on its way (m).
    float cruiseClearance = 15;
    /// The helicopter's speed asked for toward the target, above what it reaches (m/s).
    float heliTopSpeed = 20;
    /// How late the helicopter's tilt follows its keys (s).
    float heliLag = 1;
    /// Passing the target closer than this the helicopter keeps its speed; else it slows (m).
    float heliMiss = 3;
    /// Acceleration asked for per m/s of velocity error (1/s), and what full forward and full
    /// sideways tilt give (m/s^2).
    float heliResponse = 1, heliForwardAccel = 12, heliSideAccel = 6;
    /// Vertical speed per metre of height error, and its limit (1/s, m/s).
    float climbGain = 0.6f, maxClimb = 10;
};

/// Where the bot is driving: Air is the arcade helicopter, Wings an aeroplane or a seaplane.
enum class AutoDriveMedium { Road, Water, Air, Wings };

class AutoDriver : public Behaviour {
public:
    AutoDriverSettings settings;
    /// The point to drive to; set by whoever runs the bot, before each frame.
    Vector3 Target{0, 0, 0};
    bool HasTarget = false;
    /// Where the course goes after Target, so the bot brakes for the turn there.
    Vector3 NextTarget{0, 0, 0};
    bool HasNextTarget = false;
    /// The speed the road ahead allows (m/s).
    float SpeedLimit = 0;
    /// Chosen from the vehicle's drive model when the bot starts.
    AutoDriveMedium Medium = AutoDriveMedium::Road;
    /// The controls the bot set this frame: steering and throttle, -1..1.
    float Steer = 0, Throttle = 0;
    /// Heading error toward the point steered at (deg).
    float HeadingError = 0;
    /// An aeroplane or seaplane still on its take-off run.
    bool TakingOff = false;

    /// Takes the vehicle's controls; false when this vehicle has no drive model the bot knows.
    bool Begin();
    /// Hands the controls back (released axes and keys, the pilot step off).
    void End();

    void Update() override;
    void OnDestroy() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    void DriveOnGround(float dt);
    void DriveBoat(float speed);
    void FlyHelicopter(float dt);
    void FlyWings(float dt);
    /// Where the rider sits from the vehicle's origin: a checkpoint counts the rider's distance,
    /// so the bot steers the rider, not the fuselage, through it.
    Vector3 SeatOffset() const;
    /// The highest ground, roof or water surface under a point (m).
    float GroundUnder(Vector3 point) const;
    Vector3 AimPoint() const;
    /// The points the vehicle will pass, nearest first: path corners, the target, the next one.
    std::vector<Vector3> RouteAhead() const;
    float AllowedSpeed() const;
    void SetControls(float steer, float throttle);

    Ref<VehicleManagerOld> manager_;
    Ref<HelicopterController> heli_;
    Ref<Floater> floater_;
    Ref<BikeController> bike_;
    Ref<AeroplaneController> wings_;
    AirAutopilot pilot_;
    Ref<Transform> targetMarker_;
    bool driving_ = false;
    float slowFor_ = 0, backOffLeft_ = 0;
};

}  // namespace isles
