/*
 * Blends clips along one parameter. Children are kept sorted by threshold, and Segment relies on
 * that order to find the pair around a value; length, pose and event clip all come from that same
 * pair and weight.
 */
#include "engine/anim/BlendTree.h"

#include <algorithm>

#include "engine/anim/AnimatorHash.h"

namespace isles {

BlendTree::BlendTree(std::string parameter) : parameter_(std::move(parameter)), parameterHash_(AnimatorHash(parameter_)) {}

BlendTree& BlendTree::AddChild(std::shared_ptr<const AnimationClip> clip, float threshold) {
    if (!clip) return *this;
    // A child with an equal threshold goes after those already there.
    auto at = std::upper_bound(children_.begin(), children_.end(), threshold,
                               [](float v, const Child& c) { return v < c.threshold; });
    children_.insert(at, Child{std::move(clip), threshold});
    return *this;
}

// Outside the thresholds the end child plays alone. With thresholds 0, 2 and 6, a value of 3 gives
// a = 1, b = 2 and t = (3 - 2) / (6 - 2) = 0.25. An empty tree yields index 0, so callers must
// check for that first.
void BlendTree::Segment(float value, int& a, int& b, float& t) const {
    int n = static_cast<int>(children_.size());
    a = b = 0;
    t = 0;
    if (n <= 1 || value <= children_.front().threshold) return;
    if (value >= children_.back().threshold) {
        a = b = n - 1;
        return;
    }
    b = 1;
    while (b < n - 1 && children_[b].threshold < value) ++b;
    a = b - 1;
    t = Mathf::InverseLerp(children_[a].threshold, children_[b].threshold, value);
}

float BlendTree::Length(float value) const {
    if (children_.empty()) return 1;
    int a, b;
    float t;
    Segment(value, a, b, t);
    return Mathf::LerpUnclamped(children_[a].clip->length(), children_[b].clip->length(), t);
}

bool BlendTree::isLooping() const { return !children_.empty() && children_.front().clip->isLooping(); }

void BlendTree::Sample(float value, float normalizedTime, HumanPose& out, HumanPose& scratch) const {
    if (children_.empty()) {
        out.Reset();
        return;
    }
    int a, b;
    float t;
    Segment(value, a, b, t);
    children_[a].clip->Sample(normalizedTime, out);
    if (a == b || t <= 0) return;
    children_[b].clip->Sample(normalizedTime, scratch);
    HumanPose::Blend(out, scratch, t, out);
}

const AnimationClip* BlendTree::DominantClip(float value) const {
    if (children_.empty()) return nullptr;
    int a, b;
    float t;
    Segment(value, a, b, t);
    // An even split picks the upper child.
    return children_[t < 0.5f ? a : b].clip.get();
}

}  // namespace isles
