/*
 * Keeps one bit per human bone, with ready-made sets for common layers. Reads and writes both
 * check the range first, so a bone outside it is never contained and setting it does nothing.
 */
#include "engine/anim/AvatarMask.h"

namespace isles {

AvatarMask::AvatarMask(std::initializer_list<HumanBodyBones> bones) {
    for (HumanBodyBones b : bones) Set(b, true);
}

AvatarMask AvatarMask::UpperBody() {
    using B = HumanBodyBones;
    // The hips are left out, so a layer with this mask does not turn the whole body; LowerBody has
    // them instead.
    return {B::Spine,         B::Chest,        B::Neck,          B::Head,         B::LeftShoulder,
            B::RightShoulder, B::LeftUpperArm, B::RightUpperArm, B::LeftLowerArm, B::RightLowerArm,
            B::LeftHand,      B::RightHand};
}

AvatarMask AvatarMask::LowerBody() {
    using B = HumanBodyBones;
    return {B::Hips, B::LeftUpperLeg, B::RightUpperLeg, B::LeftLowerLeg, B::RightLowerLeg, B::LeftFoot, B::RightFoot};
}

AvatarMask AvatarMask::FullBody() {
    AvatarMask m;
    m.bones_.set();
    return m;
}

bool AvatarMask::Contains(HumanBodyBones bone) const {
    int i = BoneIndex(bone);
    return i >= 0 && i < kHumanBoneCount && bones_.test(i);
}

void AvatarMask::Set(HumanBodyBones bone, bool included) {
    int i = BoneIndex(bone);
    if (i >= 0 && i < kHumanBoneCount) bones_.set(i, included);
}

}  // namespace isles
