/*
 * Builds a layer's list of states and finds them by name hash. States are only ever appended, so
 * the index given to each one stays equal to its position, and transitions can name their
 * destination by that index.
 */
#include "engine/anim/AnimatorStateMachine.h"

#include "engine/anim/AnimatorHash.h"

namespace isles {

AnimatorState& AnimatorStateMachine::AddState(std::string name, std::shared_ptr<const AnimationClip> clip) {
    // The size is read before the new state is added, so the first state gets index 0.
    AnimatorState& s = states_.emplace_back(std::move(name), static_cast<int>(states_.size()));
    if (clip) s.SetClip(std::move(clip));
    return s;
}

AnimatorState& AnimatorStateMachine::AddState(std::string name, AnimationClip clip) {
    return AddState(std::move(name), std::make_shared<const AnimationClip>(std::move(clip)));
}

AnimatorState& AnimatorStateMachine::AddState(std::string name, BlendTree tree) {
    AnimatorState& s = AddState(std::move(name));
    s.SetBlendTree(std::move(tree));
    return s;
}

AnimatorStateTransition& AnimatorStateMachine::AddAnyStateTransition(const AnimatorState& destination) {
    AnimatorStateTransition& t = anyState_.emplace_back();
    t.destinationState = destination.index();
    return t;
}

// When two states share a name, the one added first is found.
int AnimatorStateMachine::FindState(int nameHash) const {
    for (const AnimatorState& s : states_)
        if (s.nameHash() == nameHash) return s.index();
    return -1;
}

int AnimatorStateMachine::FindState(std::string_view name) const { return FindState(AnimatorHash(name)); }

}  // namespace isles
