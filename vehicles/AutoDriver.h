#pragma once
/// The driver bot: drives the vehicle the player sits in toward a target through the player's
/// own controls. On a road course it follows the course line, slowing for each bend and steering
/// round what blocks the road; toward a lone target on roads it follows the vehicle's pilot agent
/// (the AI driver's heading source and front probes, run by VehicleManagerOld's AI step); on
/// water it steers straight for the target; in the arcade helicopter it cruises at a safe height
/// and descends to the target; in aeroplanes and seaplanes its air autopilot takes off and flies
/// the line to the target.
#include <vector>

#include "engine/core/Math.h"
#include "vehicles/AirAutopilot.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "vehicles/CourseLine.h"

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
    /// On a course line: the sideways grip bends are planned with (m/s^2), how close to each
    /// checkpoint the line through a bend passes (m), and the braking kept in hand before it (m).
    float cornerGrip = 6, checkpointReach = 3.5f, brakeMargin = 3;
    /// The point steered at lies this many seconds of travel along the line, within these (s, m, m).
    float lookAheadTime = 0.7f, minLookAhead = 6, maxLookAhead = 20;
    /// Something within avoidRange plus avoidTime of travel on the way is steered round (m, s),
    /// by moving the aim sideways in steps of avoidStep up to avoidWidth either side (m).
    float avoidRange = 6, avoidTime = 1.5f, avoidStep = 1.5f, avoidWidth = 4.5f;
    /// How often the way ahead is probed for obstacles, banks and kinks (s).
    float probeInterval = 0.1f;
    /// The pace while passing something, and with no way past it the bot slows to hairpinSpeed (m/s).
    float avoidSpeed = 12;
    /// Ground steeper than this along a lane, sampled every slopeStep, rules the lane out (deg, m).
    float steepestSlope = 22, slopeStep = 4;
    /// Half the width kept clear either side of the vehicle's middle (m).
    float halfWidth = 1;
    /// A motorbike's wheelbase, with which its steering is aimed (m), and the fastest it is
    /// ridden on a course, where its bars barely turn (m/s).
    float bikeWheelbase = 1.4f, bikeTopSpeed = 18;
    /// The fastest a car is driven on a course, so it stays on its wheels over crests (m/s).
    float carTopSpeed = 22;
    /// Where the ground ahead bends up or down by more than this, the bot slows to kinkSpeed (deg, m/s).
    float sharpestKink = 6, kinkSpeed = 14;
    /// Past the target by this much along the line, the bot turns back for it (m).
    float overshoot = 2;
    /// Motorbikes take corners and brake at this share of the car figures.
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
    /// A road course: the point last passed, then Target and the points after it. Empty: the
    /// bot drives at Target along the pilot's path.
    std::vector<Vector3> Line;
    /// The speed the road ahead allows (m/s).
    float SpeedLimit = 0;
    /// Chosen from the vehicle's drive model when the bot starts.
    AutoDriveMedium Medium = AutoDriveMedium::Road;
    /// The controls the bot set this frame: steering and throttle, -1..1.
    float Steer = 0, Throttle = 0;
    /// Heading error toward the point steered at (deg).
    float HeadingError = 0;
    /// How far the aim is moved sideways to pass something in the way (m, + to the right).
    float AvoidOffset = 0;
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
    /// The point on the course line to steer at, moved aside round whatever blocks the way.
    Vector3 LineAim(const CourseLine& line, float speed);
    /// The speed the bends ahead on the course line allow from this far along it (m/s).
    float LineSpeed(const CourseLine& line, float along) const;
    /// Whether a vehicle-wide lane from the nose to `to` is free of anything but the ground.
    bool LaneClear(Vector3 nose, Vector3 to) const;
    /// The largest change of the ground's grade along the way from the nose to `to` (deg).
    float SharpestKink(Vector3 nose, Vector3 to) const;
    void SetControls(float steer, float throttle);

    Ref<VehicleManagerOld> manager_;
    Ref<HelicopterController> heli_;
    Ref<Floater> floater_;
    Ref<BikeController> bike_;
    Ref<AeroplaneController> wings_;
    AirAutopilot pilot_;
    Ref<Transform> targetMarker_;
    bool driving_ = false;
    float slowFor_ = 0, backOffLeft_ = 0, probeLeft_ = 0;
    bool laneBlocked_ = false, kinked_ = false;
};

}  // namespace isles
