/*
 * Seeds a PCG32 stream and maps its draws onto ranges.
 */
#include "engine/core/Pcg32.h"

#include <algorithm>

namespace isles {

// Adding the seed between two steps multiplies seed differences, so neighbouring seeds start far
// apart.
uint64_t Pcg32::SeedState(uint32_t seed) { return Advance(Advance(0) + seed); }

int Pcg32::Range(int minInclusive, int maxExclusive) {
    return RangeFromDraws(minInclusive, maxExclusive, [this] { return Next(); });
}

float Pcg32::RangeFromUnit(float a, float b, float unit) {
    float value = a + (b - a) * unit;
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

}  // namespace isles
