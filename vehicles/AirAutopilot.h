#pragma once
/// The driver bot's pilot for winged aircraft, aeroplanes and seaplanes alike: a take-off run
/// with the wings level, the nose up past the rotation speed, then a bank toward the target and
/// a climb or descent along the straight line to it, kept clear of the ground ahead. It flies
/// through the keyboard's attitude-hold controls (a bank and a nose angle asked for), the
/// throttle lever and the air brakes, as a player would.
#include "aeroplane/KeyboardFlight.h"
#include "engine/core/Math.h"

namespace isles {

/// How the pilot flies; the defaults suit the world's aircraft.
struct AirAutopilotSettings {
    /// The nose comes up on the take-off run at this share of the level-lift speed.
    float rotateShare = 0.8f;
    /// Nose angle held on the take-off run once rotated (deg).
    float rotatePitch = 12;
    /// Below this height above the ground or water the aircraft is still taking off (m).
    float liftOffHeight = 3;
    /// Height kept above the ground below and ahead, away from the target (m).
    float terrainClearance = 25;
    /// How far ahead the ground is looked at, in seconds of flight (s).
    float lookAhead = 6;
    /// Bank asked for per degree of heading error (deg/deg).
    float bankPerDegree = 1.5f;
    /// Nose angle added per degree of flight-path error (deg/deg).
    float pathGain = 1.5f;
    /// Steepest climb and dive along the flight path (deg).
    float maxClimb = 15, maxDive = 15;
    /// Cruise speed, and the speed a sharp turn at the target is flown at, as shares of the
    /// level-lift speed.
    float cruiseShare = 1.8f, turnShare = 1.3f;
    /// A turn at the target sharper than this is flown at the turn speed (deg)...
    float sharpTurn = 60;
    /// ...from this many seconds out (s).
    float slowDownTime = 8;
    /// Throttle lever per m/s of speed error (s/m).
    float throttleGain = 0.15f;
    /// Air brakes out above the speed wanted by this much (m/s).
    float airBrakeMargin = 8;
    /// Closer than this to the target the pilot holds its controls (m): the bearing swings.
    float holdDistance = 15;
    /// Flight-path error taken out over time, and the most it may add to the nose (1/s, deg).
    float pathIntegralGain = 0.6f, pathIntegralLimit = 10;
};

/// What the pilot knows in one frame. Heights are world heights (m).
struct FlightState {
    Vector3 position, velocity, forward{0, 0, 1};
    /// Airspeed at which the wings carry the weight level (m/s).
    float levelLiftSpeed = 38;
    /// The ground or water right below, and ahead along the flight.
    float groundBelow = 0, groundAhead = 0;
    Vector3 target;
    /// Where the course goes after the target, if it goes on.
    bool hasNext = false;
    Vector3 next;
};

/// One frame's controls: the stick axes as the keyboard gives them (-1..1, a bank and a nose
/// angle asked for as shares of the attitude-hold limits), the throttle lever (-1..1) and the air
/// brakes.
struct FlightControls {
    float roll = 0, pitch = 0, throttle = 0;
    bool airBrakes = false;
    /// Heading error toward the target (deg), and whether the wheels or floats are still down.
    float headingError = 0;
    bool takingOff = true;
};

class AirAutopilot {
public:
    AirAutopilotSettings settings;
    /// The attitude hold the stick axes ask through.
    KeyboardFlightSettings attitude;

    /// This frame's controls; dt is the frame's time (s).
    FlightControls Fly(const FlightState& s, float dt);
    /// Forgets what the last flight built up, for a new take-off.
    void Reset();
    /// Smallest turning radius at this speed within the attitude hold's bank (m).
    float TurnRadius(float speed) const;

private:
    float pathIntegral_ = 0;
    FlightControls last_;
};

}  // namespace isles
