#pragma once
/// The bone transforms an animator drives, with the rest pose recorded when they were bound,
/// and the mapping of rig-independent poses onto them.
#include <array>

#include "engine/anim/HumanPose.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace isles {

class HumanRig {
public:
    /// Binds bones below root: an explicit entry wins, otherwise the descendant named after the
    /// bone. The bones' current local poses become the rest pose.
    void Bind(Transform& root, const std::array<Ref<Transform>, kHumanBoneCount>& explicitBones);
    /// Puts every bound bone back at its rest pose.
    void RestoreRest();

    bool bound() const { return bound_; }
    /// True when at least one bone was found.
    bool hasBones() const { return boneCount_ > 0; }
    /// The bound transform of a bone, or null.
    Transform* bone(HumanBodyBones b) const;
    /// The bone's local axis that faced the character's forward in the rest pose.
    Vector3 restForward(HumanBodyBones b) const { return bones_[BoneIndex(b)].restForward; }
    /// Rest height of the hips above the feet, in the root's units.
    float hipsHeight() const { return hipsHeight_; }

    /// Writes a pose to the bones' local rotations and the hips' local position.
    void Write(const HumanPose& pose) const;

private:
    struct Bone {
        Ref<Transform> transform;
        Quaternion restLocal;
        Quaternion restInRoot;  // rest rotation relative to the root
        Vector3 restForward;
    };
    std::array<Bone, kHumanBoneCount> bones_{};
    Vector3 hipsRestPosition_{};
    Quaternion hipsParentInRootInverse_{};
    float hipsHeight_ = 1;
    int boneCount_ = 0;
    bool bound_ = false;
};

}  // namespace isles
