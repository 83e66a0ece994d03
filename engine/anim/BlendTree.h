#pragma once
/// A 1D blend of clips over a float parameter (idle, walk, run by speed). Children play in
/// step: one normalized time drives them all.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace isles {

class BlendTree {
public:
    /// A clip and the parameter value at which it plays alone.
    struct Child {
        std::shared_ptr<const AnimationClip> clip;
        float threshold = 0;
    };

    /// A tree with no parameter and no children.
    BlendTree() = default;
    /// A tree driven by the named float parameter.
    explicit BlendTree(std::string parameter);

    /// Name of the driving float parameter.
    const std::string& parameter() const { return parameter_; }
    /// Id of the driving parameter.
    int parameterHash() const { return parameterHash_; }
    /// Adds a child; children stay sorted by threshold.
    BlendTree& AddChild(std::shared_ptr<const AnimationClip> clip, float threshold);
    /// Children sorted by threshold.
    const std::vector<Child>& children() const { return children_; }

    /// Seconds per pass at this parameter value (the blended children's lengths).
    float Length(float value) const;
    /// Whether the children loop (the first child decides).
    bool isLooping() const;
    /// The blended pose; scratch is working space.
    void Sample(float value, float normalizedTime, HumanPose& out, HumanPose& scratch) const;
    /// The child with the larger weight at this value, whose events play; null when empty.
    const AnimationClip* DominantClip(float value) const;

private:
    // The two children around value and the weight of the second.
    void Segment(float value, int& a, int& b, float& t) const;

    std::string parameter_;
    int parameterHash_ = 0;
    std::vector<Child> children_;
};

}  // namespace isles
