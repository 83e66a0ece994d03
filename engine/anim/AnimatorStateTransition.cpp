/*
 * Fills in a transition through chained calls that each return the same object.
 */
#include "engine/anim/AnimatorStateTransition.h"

#include "engine/anim/AnimatorHash.h"

namespace isles {

AnimatorStateTransition& AnimatorStateTransition::AddCondition(AnimatorConditionMode mode, float threshold,
                                                               std::string parameter) {
    // Hashed before the push, which moves the string away.
    int hash = AnimatorHash(parameter);
    conditions.push_back({mode, std::move(parameter), hash, threshold});
    return *this;
}

AnimatorStateTransition& AnimatorStateTransition::WithExitTime(float normalizedExitTime) {
    hasExitTime = true;
    exitTime = normalizedExitTime;
    return *this;
}

// Also switches the duration to seconds, in case it was set as a fraction of the source state.
AnimatorStateTransition& AnimatorStateTransition::WithDuration(float seconds) {
    duration = seconds;
    hasFixedDuration = true;
    return *this;
}

}  // namespace isles
