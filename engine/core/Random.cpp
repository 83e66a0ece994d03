#include "engine/core/Random.h"

#include <algorithm>
#include <atomic>

namespace isles {
namespace {

// PCG32 (XSH RR) with the reference stream constant.
constexpr uint64_t kMultiplier = 6364136223846793005ull;
constexpr uint64_t kIncrement = 1442695040888963407ull;

uint64_t Seeded(uint32_t seed) {
    uint64_t state = 0;
    state = state * kMultiplier + kIncrement;
    state += seed;
    return state * kMultiplier + kIncrement;
}

std::atomic<uint64_t>& State() {
    static std::atomic<uint64_t> state{Seeded(0)};
    return state;
}

uint32_t Output(uint64_t state) {
    auto xorshifted = static_cast<uint32_t>(((state >> 18u) ^ state) >> 27u);
    auto rot = static_cast<uint32_t>(state >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// Lock-free step so draws from a worker thread never tear the state.
uint32_t Next() {
    auto& state = State();
    uint64_t old = state.load(std::memory_order_relaxed);
    while (!state.compare_exchange_weak(old, old * kMultiplier + kIncrement, std::memory_order_relaxed)) {
    }
    return Output(old);
}

}  // namespace

void Random::InitState(uint32_t seed) { State().store(Seeded(seed), std::memory_order_relaxed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejecting the low (2^32 mod span) outputs keeps every value equally likely.
    uint32_t threshold = (0u - span) % span;
    uint32_t draw = Next();
    while (draw < threshold) draw = Next();
    return static_cast<int>(static_cast<int64_t>(minInclusive) + draw % span);
}

float Random::Range(float minInclusive, float maxInclusive) {
    float value = minInclusive + (maxInclusive - minInclusive) * Value();
    float low = std::min(minInclusive, maxInclusive);
    float high = std::max(minInclusive, maxInclusive);
    return std::clamp(value, low, high);
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches both 0 and 1.
    return static_cast<float>(Next() >> 8) / 16777215.0f;
}

}  // namespace isles
