#pragma once
/// A humanoid pose: one rotation per bone and an offset of the hips, relative to the rest pose.
///
/// Rotations are expressed in the character's axes (x right, y up, z forward) as if every bone
/// of the rest pose had no rotation of its own; the animator maps them onto the rig's actual
/// bone frames, so clips do not depend on how a rig orients its bones. The hips offset is in
/// hips heights (1 = the rest height of the hips above the feet), in the character's axes.
#include <array>

#include "engine/anim/HumanBodyBones.h"
#include "engine/core/Math.h"

namespace isles {

class AvatarMask;

struct HumanPose {
    std::array<Quaternion, kHumanBoneCount> rotations{};
    Vector3 hipsOffset{};

    /// Rotation of one bone.
    Quaternion& operator[](HumanBodyBones b) { return rotations[BoneIndex(b)]; }
    const Quaternion& operator[](HumanBodyBones b) const { return rotations[BoneIndex(b)]; }

    /// Back to the rest pose.
    void Reset();
    /// out = a blended toward b by t (0 = a, 1 = b); out may alias a or b.
    static void Blend(const HumanPose& a, const HumanPose& b, float t, HumanPose& out);
    /// Overrides the bones of base that the mask lets through, by weight; null mask = every bone.
    static void Override(HumanPose& base, const HumanPose& layer, float weight, const AvatarMask* mask);
    /// Adds the layer's rotations on top of base, scaled by weight, on the masked bones.
    static void Add(HumanPose& base, const HumanPose& layer, float weight, const AvatarMask* mask);
};

}  // namespace isles
