#pragma once
/// The set of bones an animator layer affects (an aiming layer moves only the upper body).
#include <bitset>
#include <initializer_list>

#include "engine/anim/HumanBodyBones.h"

namespace isles {

class AvatarMask {
public:
    /// A mask with no bones.
    AvatarMask() = default;
    /// A mask with exactly these bones.
    AvatarMask(std::initializer_list<HumanBodyBones> bones);

    /// Spine, chest, neck, head, shoulders, arms and hands.
    static AvatarMask UpperBody();
    /// Hips, legs and feet.
    static AvatarMask LowerBody();
    /// Every bone.
    static AvatarMask FullBody();

    /// Whether the layer may move the bone.
    bool Contains(HumanBodyBones bone) const;
    /// Adds or removes a bone.
    void Set(HumanBodyBones bone, bool included);

private:
    std::bitset<kHumanBoneCount> bones_;
};

}  // namespace isles
