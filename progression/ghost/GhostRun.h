#pragma once
/// One recorded run of a course: the run vehicle's pose at a fixed sample interval, the time
/// each checkpoint was reached and the finish time, all on the run clock (seconds since the
/// countdown ended).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace isles {

/// Most samples a run keeps (over an hour at 25 a second); a file declaring more is refused.
inline constexpr uint32_t kMaxGhostSamples = 100'000;

/// The run vehicle at one instant, with what its look needs.
struct GhostSample {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    /// Rolling angle of the wheels, 0..360 (degrees).
    float wheelSpin = 0;
    /// Steering angle of the steered wheels (degrees, + to the right).
    float steer = 0;
};

/// A run as the ghost file keeps it.
struct GhostRun {
    /// The course: "challenge-N" for world challenge N, "map-<compact name>" for a creative map.
    std::string courseKey;
    /// The run vehicle's object name: the ghost is drawn as a vehicle of that name.
    std::string vehicleKind;
    /// Run-clock time of the first sample (s).
    float firstSampleTime = 0;
    /// Time between two samples (s), more than 0.
    float sampleInterval = 0.04f;
    /// Run-clock time of each checkpoint, in course order (s).
    std::vector<float> checkpointTimes;
    /// The run's finish time as the challenge reported it (s).
    float finishTime = 0;
    std::vector<GhostSample> samples;

    /// Run-clock time of the last sample (s).
    float LastSampleTime() const;
    /// The pose at a run-clock time: interpolated between the two samples around it, the first
    /// or last sample outside them; the identity pose when there are none.
    GhostSample PoseAt(float runTime) const;
};

/// The key of world challenge number.
std::string GhostKeyForChallenge(int challenge);
/// The key of a creative map by its name (white space removed, as the map's prefs keys do).
std::string GhostKeyForMap(std::string_view mapName);

}  // namespace isles
