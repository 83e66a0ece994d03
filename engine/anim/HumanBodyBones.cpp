/*
 * Converts between humanoid bones and their object names through one table indexed by the enum
 * value.
 */
#include "engine/anim/HumanBodyBones.h"

#include <array>

namespace isles {
namespace {
// The order must match HumanBodyBones exactly, since the index is the only link between the two. A
// missing entry would still compile and leave an empty name at the end.
constexpr std::array<std::string_view, kHumanBoneCount> kNames = {
    "Hips",         "LeftUpperLeg",  "RightUpperLeg", "LeftLowerLeg",  "RightLowerLeg",
    "LeftFoot",     "RightFoot",     "Spine",         "Chest",         "Neck",
    "Head",         "LeftShoulder",  "RightShoulder", "LeftUpperArm",  "RightUpperArm",
    "LeftLowerArm", "RightLowerArm", "LeftHand",      "RightHand"};
}  // namespace

std::string_view HumanBoneName(HumanBodyBones bone) {
    int i = BoneIndex(bone);
    return (i >= 0 && i < kHumanBoneCount) ? kNames[i] : std::string_view{};
}

HumanBodyBones HumanBoneFromName(std::string_view name) {
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (kNames[i] == name) return static_cast<HumanBodyBones>(i);
    // LastBone equals the bone count, so callers must check for it before indexing a per-bone
    // array.
    return HumanBodyBones::LastBone;
}

}  // namespace isles
