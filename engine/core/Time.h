#pragma once
/// Game time. Every timer in the game is an absolute game time compared with Time::time().

namespace isles {

/// The clock state the engine advances each frame.
struct TimeState {
    double time = 0;            // scaled game time
    double unscaledTime = 0;
    float deltaTime = 0;        // scaled, this frame
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    double fixedTime = 0;       // game time reached by the fixed steps
    int maxFixedStepsPerFrame = 3;
    long long frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float time() { return static_cast<float>(state().time); }
    static double timeAsDouble() { return state().time; }
    static float unscaledTime() { return static_cast<float>(state().unscaledTime); }
    /// Frame time while in Update; the fixed step while in FixedUpdate.
    static float deltaTime() { return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime; }
    static float unscaledDeltaTime() { return state().unscaledDeltaTime; }
    static float fixedDeltaTime() { return state().fixedDeltaTime; }
    static float timeScale() { return state().timeScale; }
    /// 0 freezes game time, timers and fixed steps; frames go on.
    static void SetTimeScale(float s) { state().timeScale = s < 0 ? 0 : s; }
    static long long frameCount() { return state().frameCount; }
    static float fixedTime() { return static_cast<float>(state().fixedTime); }

    /// The state of the running engine (or a standalone one outside any engine). Inline: every
    /// per-frame step reads the clock.
    static TimeState& state() { return *bound_; }
    /// Points the facade at a clock (the engine does this); null restores the standalone clock.
    static void Bind(TimeState* state) { bound_ = state ? state : &standalone_; }

private:
    static inline TimeState standalone_{};
    static inline TimeState* bound_ = &standalone_;
};

}  // namespace isles
