/*
 * Holds what one state plays and answers for its length, looping, pose and events by forwarding to
 * a clip or a blend tree. The two setters clear each other's source, so at most one is set, and
 * every query falls back to a fixed answer when neither is.
 */
#include "engine/anim/AnimatorState.h"

#include "engine/anim/AnimatorHash.h"

namespace isles {

// The hash is taken from name_, since the argument has already been moved from; this needs name_
// to stay declared before nameHash_.
AnimatorState::AnimatorState(std::string name, int index)
    : name_(std::move(name)), nameHash_(AnimatorHash(name_)), index_(index) {}

void AnimatorState::SetTag(std::string tag) { tagHash_ = AnimatorHash(tag); }

void AnimatorState::SetClip(std::shared_ptr<const AnimationClip> clip) {
    clip_ = std::move(clip);
    tree_.reset();
}

// The clip must go, because every query tests clip_ first and would hide the tree.
void AnimatorState::SetBlendTree(BlendTree tree) {
    tree_ = std::move(tree);
    clip_.reset();
}

float AnimatorState::Length(float blendValue) const {
    if (clip_) return clip_->length();
    if (tree_) return tree_->Length(blendValue);
    return 1;
}

bool AnimatorState::isLooping() const {
    if (clip_) return clip_->isLooping();
    return tree_ && tree_->isLooping();
}

void AnimatorState::Sample(float blendValue, float normalizedTime, const HumanPose& below, HumanPose& out,
                           HumanPose& scratch) const {
    if (clip_)
        clip_->Sample(normalizedTime, out);
    else if (tree_)
        tree_->Sample(blendValue, normalizedTime, out, scratch);
    else
        out = below;
}

const AnimationClip* AnimatorState::EventClip(float blendValue) const {
    if (clip_) return clip_.get();
    return tree_ ? tree_->DominantClip(blendValue) : nullptr;
}

AnimatorStateTransition& AnimatorState::AddTransition(const AnimatorState& destination) {
    AnimatorStateTransition& t = transitions_.emplace_back();
    t.destinationState = destination.index();
    return t;
}

}  // namespace isles
