#include "vehicles/AirAutopilot.h"

#include <algorithm>
#include <cmath>

namespace isles {
namespace {

constexpr float kGravity = 9.81f;

float HeadingOf(float x, float z) { return std::atan2(x, z) * Rad2Deg; }

}  // namespace

void AirAutopilot::Reset() {
    pathIntegral_ = 0;
    last_ = {};
}

float AirAutopilot::TurnRadius(float speed) const {
    return speed * speed / (kGravity * std::tan(attitude.maxBank * Deg2Rad));
}

FlightControls AirAutopilot::Fly(const FlightState& s, float dt) {
    const AirAutopilotSettings& k = settings;
    FlightControls c;
    const Vector3 to = s.target - s.position;
    const float away = std::sqrt(to.x * to.x + to.z * to.z);
    const float speed = s.velocity.magnitude();
    // In the air the course is the velocity's; on the run the nose's.
    const bool moving = std::sqrt(s.velocity.x * s.velocity.x + s.velocity.z * s.velocity.z) > 5;
    const float heading = moving ? HeadingOf(s.velocity.x, s.velocity.z) : HeadingOf(s.forward.x, s.forward.z);
    c.headingError = Mathf::DeltaAngle(heading, HeadingOf(to.x, to.z));

    const float liftSpeed = s.levelLiftSpeed;
    c.takingOff = s.position.y - s.groundBelow < k.liftOffHeight && speed < liftSpeed * 1.2f;
    if (c.takingOff) {
        c.throttle = 1;
        c.pitch = speed > liftSpeed * k.rotateShare ? k.rotatePitch / attitude.maxPitch : 0.f;
        pathIntegral_ = 0;
        last_ = c;
        return c;
    }

    // Speed: cruise, slowing ahead of a sharp turn at the target.
    float wanted = liftSpeed * k.cruiseShare;
    if (s.hasNext && away < speed * k.slowDownTime) {
        const float turn = std::fabs(Mathf::DeltaAngle(HeadingOf(to.x, to.z), HeadingOf(s.next.x - s.target.x, s.next.z - s.target.z)));
        if (turn > k.sharpTurn) wanted = liftSpeed * k.turnShare;
    }
    c.throttle = Mathf::Clamp((wanted - speed) * k.throttleGain, -1.f, 1.f);
    c.airBrakes = speed > wanted + k.airBrakeMargin;

    if (away < k.holdDistance) {
        c.roll = last_.roll;
        c.pitch = last_.pitch;
        last_ = c;
        return c;
    }

    // Along the straight line to the target, never lower than the ground ahead allows.
    float path = std::atan2(to.y, away) * Rad2Deg;
    const float floor = std::max(s.groundBelow, s.groundAhead) + k.terrainClearance;
    if (s.position.y < floor && away > 150) path = std::max(path, (floor - s.position.y) * 0.5f);
    path = Mathf::Clamp(path, -k.maxDive, k.maxClimb);
    const float climb = speed > 1 ? std::asin(Mathf::Clamp(s.velocity.y / speed, -1.f, 1.f)) * Rad2Deg : 0.f;
    const float nose = std::asin(Mathf::Clamp(s.forward.y, -1.f, 1.f)) * Rad2Deg;
    const float pathError = path - climb;
    pathIntegral_ = Mathf::Clamp(pathIntegral_ + pathError * k.pathIntegralGain * dt, -k.pathIntegralLimit, k.pathIntegralLimit);
    // The nose rides above the flight path by the angle of attack the wing needs.
    const float noseWanted = path + (nose - climb) + k.pathGain * pathError + pathIntegral_;
    c.pitch = Mathf::Clamp(noseWanted / attitude.maxPitch, -1.f, 1.f);

    // A target inside the turning circle would be circled for ever: fly on until it is not.
    float bank = Mathf::Clamp(c.headingError * k.bankPerDegree, -attitude.maxBank, attitude.maxBank);
    if (away < 2 * TurnRadius(speed) * std::sin(std::fabs(c.headingError) * Deg2Rad)) bank = 0;
    c.roll = bank / attitude.maxBank;
    last_ = c;
    return c;
}

}  // namespace isles
