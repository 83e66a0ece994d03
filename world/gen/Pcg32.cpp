/*
 * Produces a repeatable random stream from a seed: each draw advances a 64-bit state and scrambles
 * the old state into 32 bits.
 */
#include "world/gen/Pcg32.h"

#include <algorithm>

namespace isles {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ull;
constexpr uint64_t kIncrement = 1442695040888963407ull;

}  // namespace

Pcg32::Pcg32(uint32_t seed) {
    uint64_t state = kIncrement;
    state += seed;
    state_ = state * kMultiplier + kIncrement;
}

uint32_t Pcg32::Next() {
    uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask keeps the left shift at 0 when rot is 0; a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Pcg32::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // This is 2^32 modulo span; rejecting draws below it removes the bias. For span 10 it is 6,
    // leaving 4294967290 draws, a multiple of 10.
    uint32_t threshold = (0u - span) % span;
    uint32_t draw = Next();
    while (draw < threshold) draw = Next();
    return static_cast<int>(static_cast<int64_t>(minInclusive) + draw % span);
}

float Pcg32::Range(float minInclusive, float maxInclusive) {
    float value = minInclusive + (maxInclusive - minInclusive) * Value();
    return std::clamp(value, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

float Pcg32::Value() { return static_cast<float>(Next() >> 8) / 16777215.0f; }

}  // namespace isles
