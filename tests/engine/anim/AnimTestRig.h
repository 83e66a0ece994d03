#pragma once
// A small humanoid for the animation tests: bones named by convention, hips 1 m up, legs and
// arms 0.45 m and 0.3 m per segment, facing +z.
#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/BodyStance.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace isles::testing {

using B = HumanBodyBones;

// Bones are placed in world space. restDegrees != 0 gives every bone its own rest frame
// (a different turn per bone), to show poses do not depend on how a rig orients its bones.
inline GameObject* BuildHumanoid(Scene& s, const char* name = "Character", float restDegrees = 0) {
    GameObject* root = s.Create(name);
    auto bone = [&](Transform* parent, B b, Vector3 offset) {
        GameObject* g = s.Create(std::string(HumanBoneName(b)), parent);
        g->transform().SetPosition(parent->position() + offset);
        g->transform().SetRotation(Quaternion::AngleAxis(restDegrees * (1 + BoneIndex(b)), Vector3{1, 2, 3}));
        return &g->transform();
    };
    Transform* hips = bone(&root->transform(), B::Hips, {0, 1, 0});
    for (float side : {-1.f, 1.f}) {
        bool left = side < 0;
        Transform* upper = bone(hips, left ? B::LeftUpperLeg : B::RightUpperLeg, {0.1f * side, 0, 0});
        Transform* lower = bone(upper, left ? B::LeftLowerLeg : B::RightLowerLeg, {0, -0.45f, 0});
        bone(lower, left ? B::LeftFoot : B::RightFoot, {0, -0.45f, 0});
    }
    Transform* spine = bone(hips, B::Spine, {0, 0.1f, 0});
    Transform* chest = bone(spine, B::Chest, {0, 0.2f, 0});
    Transform* neck = bone(chest, B::Neck, {0, 0.2f, 0});
    bone(neck, B::Head, {0, 0.1f, 0});
    for (float side : {-1.f, 1.f}) {
        bool left = side < 0;
        Transform* upper = bone(chest, left ? B::LeftUpperArm : B::RightUpperArm, {0.2f * side, 0.15f, 0});
        Transform* lower = bone(upper, left ? B::LeftLowerArm : B::RightLowerArm, {0, -0.3f, 0});
        bone(lower, left ? B::LeftHand : B::RightHand, {0, -0.3f, 0});
    }
    return root;
}

// A clip that holds one stance.
inline AnimationClip HoldClip(const char* name, BodyStance stance, float length = 1, bool loop = true) {
    return AnimationClip(name, length, loop, [stance](float, HumanPose& out) { stance.Apply(out); });
}

// Direction of a limb segment in the character's axes.
inline Vector3 SegmentDir(Animator& a, B from, B to) {
    Vector3 d = a.GetBoneTransform(to)->position() - a.GetBoneTransform(from)->position();
    return a.transform().InverseTransformDirection(d).normalized();
}

// Forward swing of a hanging limb segment in degrees (positive = forward).
inline float SwingDegrees(Animator& a, B from, B to) {
    Vector3 d = SegmentDir(a, from, to);
    return std::atan2(d.z, -d.y) * Rad2Deg;
}

}  // namespace isles::testing
