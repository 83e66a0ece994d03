#pragma once
/// An animator's program: named parameters and layers, each with a state machine. Built once
/// (usually by a character template) and shared by every animator that runs it.
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorStateMachine.h"
#include "engine/anim/AvatarMask.h"

namespace isles {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

/// A parameter and its starting value.
struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

/// Override replaces the pose below by the layer weight; Additive adds its rotations to it.
enum class AnimatorLayerBlendingMode { Override, Additive };

/// One layer: its states, weight at start, blending, the bones it may move and its IK pass.
struct AnimatorControllerLayer {
    std::string name;
    AnimatorStateMachine stateMachine;
    /// Starting weight; the base layer always counts as 1.
    float defaultWeight = 0;
    AnimatorLayerBlendingMode blendingMode = AnimatorLayerBlendingMode::Override;
    /// Bones the layer affects; none set = every bone.
    std::optional<AvatarMask> avatarMask;
    /// Whether behaviours get OnAnimatorIK(layer) and the IK goals are solved.
    bool iKPass = false;
};

class AnimatorController {
public:
    /// Adds a parameter (a second one of the same name is refused with a warning).
    AnimatorControllerParameter& AddParameter(std::string name, AnimatorControllerParameterType type);
    /// Adds a layer; the first is the base layer (weight 1).
    AnimatorControllerLayer& AddLayer(std::string name);

    /// Parameters in the order added.
    const std::deque<AnimatorControllerParameter>& parameters() const { return parameters_; }
    /// Index of the parameter with that name id, or -1.
    int FindParameter(int nameHash) const;

    /// Number of layers.
    int layerCount() const { return static_cast<int>(layers_.size()); }
    /// A layer by index (0..layerCount-1).
    const AnimatorControllerLayer& layer(int index) const { return layers_[index]; }
    /// A layer by index, for building.
    AnimatorControllerLayer& layer(int index) { return layers_[index]; }

    /// Every distinct clip the states use (blend tree children included).
    std::vector<std::shared_ptr<const AnimationClip>> animationClips() const;
    /// A clip used by some state, by clip name, or null.
    std::shared_ptr<const AnimationClip> FindClip(std::string_view name) const;

private:
    std::deque<AnimatorControllerParameter> parameters_;
    std::deque<AnimatorControllerLayer> layers_;
};

}  // namespace isles
