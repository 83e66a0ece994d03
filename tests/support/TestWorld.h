#pragma once
/// A fresh engine for one test: step frames at a fixed frame time and read the results.
#include <memory>

#include "engine/core/Random.h"
#include "engine/scene/Engine.h"

namespace isles::testing {

class TestWorld {
public:
    explicit TestWorld(float frameTime = 1.f / 60.f, uint32_t seed = 1) : frameTime_(frameTime) {
        Random::InitState(seed);
    }
    Engine& engine() { return engine_; }
    Scene& scene() { return engine_.scene(); }
    InputState& input() { return engine_.input(); }

    /// Runs n frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Step(frameTime_);
    }
    /// Runs frames until at least `seconds` more of game time have passed.
    void Seconds(float seconds) {
        double until = engine_.time().time + seconds - 1e-6;
        for (int guard = 0; engine_.time().time < until && guard < 10'000'000; ++guard) engine_.Step(frameTime_);
    }
    float frameTime() const { return frameTime_; }

private:
    float frameTime_;
    Engine engine_;
};

}  // namespace isles::testing
