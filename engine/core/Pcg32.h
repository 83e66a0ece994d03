#pragma once
/// PCG32 (XSH RR, reference stream): the one random algorithm of the game. `Random` is the
/// process-wide stream; systems that must not be disturbed by other draws (the world
/// generator, particles) keep a Pcg32 of their own.
#include <cstdint>

namespace isles {

class Pcg32 {
public:
    /// A stream seeded as Random::InitState(seed) seeds the global one.
    explicit Pcg32(uint32_t seed) : state_(SeedState(seed)) {}
    /// Raw 32-bit output.
    uint32_t Next() {
        uint64_t old = state_;
        state_ = Advance(old);
        return Output(old);
    }
    /// An integer in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    int Range(int minInclusive, int maxExclusive);
    /// A float between the bounds, both included (either order).
    float Range(float minInclusive, float maxInclusive) { return RangeFromUnit(minInclusive, maxInclusive, Value()); }
    /// A float in [0, 1], both ends included.
    float Value() { return UnitFromBits(Next()); }

    /// The state a seed starts from.
    static uint64_t SeedState(uint32_t seed);
    /// The state after one draw.
    static uint64_t Advance(uint64_t state) { return state * kMultiplier + kIncrement; }
    /// The output of a state.
    static uint32_t Output(uint64_t state) {
        auto xorshifted = static_cast<uint32_t>(((state >> 18u) ^ state) >> 27u);
        auto rot = static_cast<uint32_t>(state >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    /// Maps draws to [minInclusive, maxExclusive) without bias, drawing again while needed.
    template <typename NextFn>
    static int RangeFromDraws(int minInclusive, int maxExclusive, NextFn next) {
        if (maxExclusive <= minInclusive) return minInclusive;
        auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
        // Rejecting the low (2^32 mod span) outputs keeps every value equally likely.
        uint32_t threshold = (0u - span) % span;
        uint32_t draw = next();
        while (draw < threshold) draw = next();
        return static_cast<int>(static_cast<int64_t>(minInclusive) + draw % span);
    }
    /// 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches both 0 and 1.
    static float UnitFromBits(uint32_t bits) { return static_cast<float>(bits >> 8) / 16777215.0f; }
    /// A value between two bounds from a unit draw, clamped against rounding.
    static float RangeFromUnit(float a, float b, float unit);

private:
    static constexpr uint64_t kMultiplier = 6364136223846793005ull;
    static constexpr uint64_t kIncrement = 1442695040888963407ull;
    uint64_t state_;
};

}  // namespace isles
