/*
 * Builds a controller's parameter and layer lists and finds parameters by name hash and clips by
 * name. The add methods return the new entry for the caller to fill in.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/anim/AnimatorHash.h"
#include "engine/core/Debug.h"

namespace isles {

AnimatorControllerParameter& AnimatorController::AddParameter(std::string name, AnimatorControllerParameterType type) {
    int hash = AnimatorHash(name);
    // A duplicate returns the existing entry with its type unchanged, even if another type was
    // asked for.
    if (int i = FindParameter(hash); i >= 0) {
        Debug::LogWarningf("Animator parameter '{}' already exists", name);
        return parameters_[i];
    }
    AnimatorControllerParameter& p = parameters_.emplace_back();
    p.name = std::move(name);
    p.nameHash = hash;
    p.type = type;
    return p;
}

AnimatorControllerLayer& AnimatorController::AddLayer(std::string name) {
    AnimatorControllerLayer& l = layers_.emplace_back();
    l.name = std::move(name);
    // The size already includes the new layer, so the first gets 1 and later ones start at 0.
    l.defaultWeight = layers_.size() == 1 ? 1.f : 0.f;
    return l;
}

// Animator uses the returned index for its own value list too, so parameter order matters.
int AnimatorController::FindParameter(int nameHash) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

std::vector<std::shared_ptr<const AnimationClip>> AnimatorController::animationClips() const {
    std::vector<std::shared_ptr<const AnimationClip>> out;
    // Skips nulls and clips already listed, keeping first-seen order.
    auto add = [&](const std::shared_ptr<const AnimationClip>& c) {
        if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    };
    for (const AnimatorControllerLayer& l : layers_)
        for (int i = 0; i < l.stateMachine.stateCount(); ++i) {
            const AnimatorState& s = l.stateMachine.state(i);
            add(s.clip());
            if (const BlendTree* t = s.blendTree())
                for (const BlendTree::Child& c : t->children()) add(c.clip);
        }
    return out;
}

std::shared_ptr<const AnimationClip> AnimatorController::FindClip(std::string_view name) const {
    // Rebuilds the whole list on each call; among clips sharing a name, the first wins.
    for (auto& c : animationClips())
        if (c->name() == name) return c;
    return nullptr;
}

}  // namespace isles
