#pragma once
/// The world generator's own PCG32 stream: the same algorithm and draws as isles::Random, but a
/// private state, so nothing else that draws random numbers can change the generated world.
#include <cstdint>

namespace isles {

class Pcg32 {
public:
    /// A stream seeded as Random::InitState(seed) would seed the global one.
    explicit Pcg32(uint32_t seed);
    /// Raw 32-bit output.
    uint32_t Next();
    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// A float between the bounds, both included.
    float Range(float minInclusive, float maxInclusive);
    /// A float in [0, 1].
    float Value();

private:
    uint64_t state_;
};

}  // namespace isles
