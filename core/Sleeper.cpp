/*
 * Puts the thread to sleep inside Update() for up to _sleepMs milliseconds; zero or less returns
 * at once.
 */
#include "core/Sleeper.h"

#include <chrono>
#include <thread>

#include "engine/core/Random.h"

namespace isles {

void Sleeper::Update() {
    if (_sleepMs <= 0) return;
    const double ms = _jitter ? _sleepMs * Random::Value() : _sleepMs;
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

}  // namespace isles
