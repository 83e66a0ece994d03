#pragma once
/// One state of an animator layer: what it plays (a clip, a blend tree or nothing), its speed,
/// the transitions out of it and callbacks for entering and leaving it.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorStateTransition.h"
#include "engine/anim/BlendTree.h"

namespace isles {

class Animator;

class AnimatorState {
public:
    /// Called with the animator and the layer index.
    using Callback = std::function<void(Animator&, int layer)>;

    /// A state named `name` at position `index` of its machine (made by AnimatorStateMachine).
    AnimatorState(std::string name, int index);

    /// State name.
    const std::string& name() const { return name_; }
    /// Id of the name.
    int nameHash() const { return nameHash_; }
    /// Position in its state machine (transitions name destinations by it).
    int index() const { return index_; }

    /// Optional tag, queried with AnimatorStateInfo::IsTag.
    void SetTag(std::string tag);
    /// Id of the tag (0 without one).
    int tagHash() const { return tagHash_; }

    /// Playback rate; multiplied by the float parameter speedParameter when one is named.
    float speed = 1;
    std::string speedParameter;

    /// Plays a clip (replaces any blend tree).
    void SetClip(std::shared_ptr<const AnimationClip> clip);
    /// Plays a blend tree (replaces any clip).
    void SetBlendTree(BlendTree tree);
    /// The clip played, or null.
    const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }
    /// The blend tree played, or null.
    const BlendTree* blendTree() const { return tree_ ? &*tree_ : nullptr; }
    /// Neither a clip nor a tree: the layer passes the pose below it through.
    bool empty() const { return !clip_ && !tree_; }

    /// Seconds per pass at speed 1 for a blend value (1 for an empty state).
    float Length(float blendValue) const;
    /// Whether what it plays loops.
    bool isLooping() const;
    /// The pose at a normalized time; an empty state copies `below`.
    void Sample(float blendValue, float normalizedTime, const HumanPose& below, HumanPose& out, HumanPose& scratch) const;
    /// The clip whose events play at this blend value, or null.
    const AnimationClip* EventClip(float blendValue) const;

    /// A transition to another state of the same machine; stays valid as more are added.
    AnimatorStateTransition& AddTransition(const AnimatorState& destination);
    /// Transitions out, checked in order.
    const std::deque<AnimatorStateTransition>& transitions() const { return transitions_; }

    /// Runs when the state becomes the destination of a transition or is played.
    Callback onStateEnter;
    /// Runs when the layer leaves the state.
    Callback onStateExit;

private:
    std::string name_;
    int nameHash_;
    int index_;
    int tagHash_ = 0;
    std::shared_ptr<const AnimationClip> clip_;
    std::optional<BlendTree> tree_;
    std::deque<AnimatorStateTransition> transitions_;
};

}  // namespace isles
