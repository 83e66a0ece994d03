/*
 * Resets and combines poses bone by bone, with the hips offset treated alongside the rotations.
 * Blend mixes two whole poses, while Override and Add change a base pose in place through an
 * optional mask.
 */
#include "engine/anim/HumanPose.h"

#include "engine/anim/AvatarMask.h"

namespace isles {

void HumanPose::Reset() {
    rotations.fill(Quaternion::identity());
    hipsOffset = {};
}

void HumanPose::Blend(const HumanPose& a, const HumanPose& b, float t, HumanPose& out) {
    // At or beyond either end the chosen pose is copied unchanged, and the copy is skipped when
    // out already is that pose.
    if (t <= 0 || t >= 1) {
        if (&out != (t <= 0 ? &a : &b)) out = t <= 0 ? a : b;
        return;
    }
    // Each bone reads only its own index before writing it, which is what lets out alias a or b.
    for (int i = 0; i < kHumanBoneCount; ++i) out.rotations[i] = Quaternion::Slerp(a.rotations[i], b.rotations[i], t);
    out.hipsOffset = Vector3::Lerp(a.hipsOffset, b.hipsOffset, t);
}

void HumanPose::Override(HumanPose& base, const HumanPose& layer, float weight, const AvatarMask* mask) {
    if (weight <= 0) return;
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (!mask || mask->Contains(static_cast<HumanBodyBones>(i)))
            base.rotations[i] = weight >= 1 ? layer.rotations[i] : Quaternion::Slerp(base.rotations[i], layer.rotations[i], weight);
    // The offset has no mask entry of its own and follows the Hips bone.
    if (!mask || mask->Contains(HumanBodyBones::Hips))
        base.hipsOffset = Vector3::Lerp(base.hipsOffset, layer.hipsOffset, weight);
}

// The layer's turn is scaled by interpolating from no rotation, so 40 degrees at weight 0.5 adds
// 20. It is multiplied on the right, so it acts within the frame the base rotation has already
// turned.
void HumanPose::Add(HumanPose& base, const HumanPose& layer, float weight, const AvatarMask* mask) {
    if (weight <= 0) return;
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (!mask || mask->Contains(static_cast<HumanBodyBones>(i)))
            base.rotations[i] = base.rotations[i] * Quaternion::Slerp(Quaternion::identity(), layer.rotations[i], weight);
    if (!mask || mask->Contains(HumanBodyBones::Hips)) base.hipsOffset += layer.hipsOffset * Mathf::Clamp01(weight);
}

}  // namespace isles
