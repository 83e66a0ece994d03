#pragma once
/// The humanoid bone set every character rig maps onto, and the names the bones' objects carry.
///
/// A character template names each bone object after its enum value ("Hips", "Spine",
/// "LeftUpperArm", ...); the animator finds them anywhere below itself. The rest pose the
/// procedural clips assume: upright, facing +z, legs straight down, arms hanging at the sides.
#include <string_view>

namespace isles {

/// Humanoid bones, parents before children.
enum class HumanBodyBones {
    Hips,
    LeftUpperLeg,
    RightUpperLeg,
    LeftLowerLeg,
    RightLowerLeg,
    LeftFoot,
    RightFoot,
    Spine,
    Chest,
    Neck,
    Head,
    LeftShoulder,
    RightShoulder,
    LeftUpperArm,
    RightUpperArm,
    LeftLowerArm,
    RightLowerArm,
    LeftHand,
    RightHand,
    LastBone
};

/// Number of humanoid bones.
inline constexpr int kHumanBoneCount = static_cast<int>(HumanBodyBones::LastBone);

/// Conventional object name of a bone ("LeftUpperArm"); empty for LastBone.
std::string_view HumanBoneName(HumanBodyBones bone);

/// Bone with that conventional name, or LastBone.
HumanBodyBones HumanBoneFromName(std::string_view name);

/// Index of a bone into per-bone arrays.
constexpr int BoneIndex(HumanBodyBones bone) { return static_cast<int>(bone); }

}  // namespace isles
