#pragma once
/// The states of one animator layer, its default state and the transitions from any state.
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorState.h"

namespace isles {

class AnimatorStateMachine {
public:
    /// Adds a state playing a shared clip (null for an empty state). The first state added is
    /// the default. References stay valid as more states are added.
    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr);
    /// Adds a state playing its own copy of a clip (one carrying events).
    AnimatorState& AddState(std::string name, AnimationClip clip);
    /// Adds a state playing a blend tree.
    AnimatorState& AddState(std::string name, BlendTree tree);

    /// A transition taken from whatever state the layer is in; checked before the state's own.
    AnimatorStateTransition& AddAnyStateTransition(const AnimatorState& destination);
    /// Any-state transitions, checked in order.
    const std::deque<AnimatorStateTransition>& anyStateTransitions() const { return anyState_; }

    /// The state the layer starts in.
    void SetDefaultState(const AnimatorState& state) { defaultState_ = state.index(); }
    /// Index of the default state, -1 without states.
    int defaultState() const { return states_.empty() ? -1 : defaultState_; }

    /// Number of states.
    int stateCount() const { return static_cast<int>(states_.size()); }
    /// A state by index (0..stateCount-1).
    const AnimatorState& state(int index) const { return states_[index]; }
    /// A state by index, for building.
    AnimatorState& state(int index) { return states_[index]; }
    /// Index of the state with that name id, or -1.
    int FindState(int nameHash) const;
    /// Index of the named state, or -1.
    int FindState(std::string_view name) const;

private:
    std::deque<AnimatorState> states_;
    std::deque<AnimatorStateTransition> anyState_;
    int defaultState_ = 0;
};

}  // namespace isles
