#pragma once
/// The game's one random source: seedable, and the same sequence on every platform and library.
#include <cstdint>

namespace isles {

/// Process-wide PCG32 generator. Safe to call from any thread; a fixed seed repeats a run only
/// when the draws happen in the same order. Before the first InitState it runs from seed 0.
class Random {
public:
    /// Restarts the sequence from a seed.
    static void InitState(uint32_t seed);
    /// An integer in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    static int Range(int minInclusive, int maxExclusive);
    /// A float between the two bounds, both included (either order).
    static float Range(float minInclusive, float maxInclusive);
    /// A float in [0, 1], both ends included.
    static float Value();
};

}  // namespace isles
