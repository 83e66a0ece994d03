/*
 * Runs one process-wide PCG32 stream on an atomic state, sharing Pcg32's static mappings so equal
 * seeds give equal values.
 */
#include "engine/core/Random.h"

#include <atomic>

#include "engine/core/Pcg32.h"

namespace isles {
namespace {

std::atomic<uint64_t>& State() {
    // Initialised on first use, so draws during static initialisation also work.
    static std::atomic<uint64_t> state{Pcg32::SeedState(0)};
    return state;
}

// Lock-free step so draws from a worker thread never tear the state.
uint32_t Next() {
    auto& state = State();
    uint64_t old = state.load(std::memory_order_relaxed);
    // A failed exchange reloads old, so the next attempt advances from the current state.
    while (!state.compare_exchange_weak(old, Pcg32::Advance(old), std::memory_order_relaxed)) {
    }
    return Pcg32::Output(old);
}

}  // namespace

void Random::InitState(uint32_t seed) { State().store(Pcg32::SeedState(seed), std::memory_order_relaxed); }

int Random::Range(int minInclusive, int maxExclusive) { return Pcg32::RangeFromDraws(minInclusive, maxExclusive, Next); }

float Random::Range(float minInclusive, float maxInclusive) {
    return Pcg32::RangeFromUnit(minInclusive, maxInclusive, Value());
}

float Random::Value() { return Pcg32::UnitFromBits(Next()); }

}  // namespace isles
