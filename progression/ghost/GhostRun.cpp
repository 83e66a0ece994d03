/*
 * Reads a recorded run back by turning a run time into a fractional sample index, and builds the
 * keys that name a course.
 */
#include "progression/ghost/GhostRun.h"

#include <algorithm>
#include <cmath>

#include "common/PrefsKeys.h"

namespace isles {

float GhostRun::LastSampleTime() const {
    return samples.empty() ? firstSampleTime : firstSampleTime + sampleInterval * static_cast<float>(samples.size() - 1);
}

GhostSample GhostRun::PoseAt(float runTime) const {
    if (samples.empty()) return {};
    const float at = (runTime - firstSampleTime) / sampleInterval;
    // Negated so that a NaN index also ends here, before the cast to size_t.
    if (!(at > 0)) return samples.front();
    // A time on a sample up to rounding is that sample, exactly as it was recorded.
    const float nearest = std::round(at);
    if (std::abs(at - nearest) < 1e-3f) return samples[std::min(static_cast<size_t>(nearest), samples.size() - 1)];
    // With a first time of 0 and interval 0.04, time 0.05 gives index 1.25: a quarter of the way
    // from sample 1 to sample 2.
    const size_t i = static_cast<size_t>(at);
    if (i + 1 >= samples.size()) return samples.back();
    const float t = at - static_cast<float>(i);
    const GhostSample& a = samples[i];
    const GhostSample& b = samples[i + 1];
    GhostSample out;
    out.position = Vector3::LerpUnclamped(a.position, b.position, t);
    out.rotation = Quaternion::Slerp(a.rotation, b.rotation, t);
    // Spin takes the shorter way across 0: from 350 to 10, halfway gives 0 rather than 180.
    out.wheelSpin = std::fmod(Mathf::LerpAngle(a.wheelSpin, b.wheelSpin, t) + 360.f, 360.f);
    out.steer = Mathf::Lerp(a.steer, b.steer, t);
    return out;
}

std::string GhostKeyForChallenge(int challenge) { return "challenge-" + std::to_string(challenge); }

std::string GhostKeyForMap(std::string_view mapName) { return "map-" + PrefsKeys::Compact(mapName); }

}  // namespace isles
