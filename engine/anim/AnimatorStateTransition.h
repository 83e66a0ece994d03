#pragma once
/// A transition between animator states: conditions on parameters, an optional exit time and
/// a cross-fade duration.
#include <string>
#include <vector>

namespace isles {

/// How a condition compares its parameter with the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

/// One test on a parameter; If and IfNot read bools and triggers, the others numbers.
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    int parameterHash = 0;
    float threshold = 0;
};

class AnimatorStateTransition {
public:
    /// Index of the destination state in its state machine.
    int destinationState = -1;
    /// Every condition must hold (and the exit time be reached, if it has one).
    std::vector<AnimatorCondition> conditions;
    /// Waits for the source state's normalized time to reach exitTime. Looping states with an
    /// exit time below 1 pass it once per loop.
    bool hasExitTime = false;
    float exitTime = 0.75f;
    /// Cross-fade length: seconds when hasFixedDuration, else a fraction of the source state.
    float duration = 0.25f;
    bool hasFixedDuration = true;
    /// Normalized time the destination starts at.
    float offset = 0;
    /// For any-state transitions: whether the destination may be the current state.
    bool canTransitionToSelf = false;

    /// Adds a condition; returns the transition for chaining.
    AnimatorStateTransition& AddCondition(AnimatorConditionMode mode, float threshold, std::string parameter);
    /// Sets the exit time (and turns it on).
    AnimatorStateTransition& WithExitTime(float normalizedExitTime);
    /// Sets the cross-fade length in seconds.
    AnimatorStateTransition& WithDuration(float seconds);
};

}  // namespace isles
