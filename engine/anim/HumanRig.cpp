/*
 * Records a rig's rest pose and replays poses relative to it. Bind must come first: it finds the
 * bones and stores, for each, its local rest rotation and its rotation relative to the root. Write
 * then combines those with a pose, always starting from rest, so repeated calls do not accumulate.
 */
#include "engine/anim/HumanRig.h"

#include <algorithm>
#include <string>

#include "engine/scene/GameObject.h"

namespace isles {
namespace {
using B = HumanBodyBones;
}  // namespace

void HumanRig::Bind(Transform& root, const std::array<Ref<Transform>, kHumanBoneCount>& explicitBones) {
    // Undoes any pose written through the previous binding, which would otherwise be recorded as
    // the new rest. On the first call it does nothing.
    RestoreRest();
    boneCount_ = 0;
    Quaternion rootInverse = Quaternion::Inverse(root.rotation());
    for (int i = 0; i < kHumanBoneCount; ++i) {
        Bone& b = bones_[i];
        Transform* t = explicitBones[i].get();
        if (!t) t = root.Find(std::string(HumanBoneName(static_cast<B>(i))));
        b.transform = t;
        if (!t) continue;
        ++boneCount_;
        b.restLocal = t->localRotation();
        b.restInRoot = (rootInverse * t->rotation()).normalized();
        b.restForward = Quaternion::Inverse(t->rotation()) * root.forward();
    }
    hipsHeight_ = 1;
    if (Transform* hips = bone(B::Hips)) {
        hipsRestPosition_ = hips->localPosition();
        Transform* parent = hips->parent();
        // Turns an offset in root axes into the axes of the hips' parent, where the local position
        // lives. Without a parent, local means world, so the root's own rotation is used.
        hipsParentInRootInverse_ = parent ? Quaternion::Inverse(rootInverse * parent->rotation()) : rootInverse.conjugate();
        float hipsY = root.InverseTransformPoint(hips->position()).y;
        float feetY = hipsY;
        for (B foot : {B::LeftFoot, B::RightFoot})
            if (Transform* f = bone(foot)) feetY = std::min(feetY, root.InverseTransformPoint(f->position()).y);
        // Uses the lower foot: hips at 0.95 with feet at 0.08 and 0.10 give 0.87. If no foot lies
        // below the hips, the height above the root's origin is used, and a result of 0.05 or less
        // leaves the default of 1.
        float h = feetY < hipsY ? hipsY - feetY : hipsY;
        if (h > 0.05f) hipsHeight_ = h;
    }
    bound_ = true;
}

void HumanRig::RestoreRest() {
    if (!bound_) return;
    for (const Bone& b : bones_)
        if (Transform* t = b.transform.get()) t->SetLocalRotation(b.restLocal);
    if (Transform* hips = bone(B::Hips)) hips->SetLocalPosition(hipsRestPosition_);
}

Transform* HumanRig::bone(HumanBodyBones b) const {
    int i = BoneIndex(b);
    return (i >= 0 && i < kHumanBoneCount) ? bones_[i].transform.get() : nullptr;
}

void HumanRig::Write(const HumanPose& pose) const {
    for (int i = 0; i < kHumanBoneCount; ++i) {
        const Bone& b = bones_[i];
        Transform* t = b.transform.get();
        if (!t) continue;
        // The pose turns about character axes; carry that turn into the bone's own frame.
        Quaternion turn = Quaternion::Inverse(b.restInRoot) * pose.rotations[i] * b.restInRoot;
        t->SetLocalRotation((b.restLocal * turn).normalized());
    }
    if (Transform* hips = bone(B::Hips))
        hips->SetLocalPosition(hipsRestPosition_ + hipsParentInRootInverse_ * (pose.hipsOffset * hipsHeight_));
}

}  // namespace isles
