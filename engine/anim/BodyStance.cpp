/*
 * Turns a stance written as plain angles in degrees into bone rotations, and mixes two stances
 * angle by angle. Small helpers fix the sign conventions, so the same positive number means the
 * same movement on the left and right limbs.
 */
#include "engine/anim/BodyStance.h"

namespace isles {
namespace {
using B = HumanBodyBones;

Quaternion About(Vector3 axis, float deg) { return Quaternion::AngleAxis(deg, axis); }

// Signs below follow the left-handed axes: a positive turn about +x swings a hanging limb back.
Quaternion Trunk(float pitch, float yaw, float roll) {
    // The order of the factors matters as soon as two angles are nonzero, so changing it would
    // alter existing stances.
    return About(Vector3::up(), yaw) * About(Vector3::right(), pitch) * About(Vector3::forward(), -roll);
}

// side = -1 for the left limbs, +1 for the right: spreading moves the tip away from the midline.
Quaternion Limb(float pitch, float spread, float side) {
    // Pitch is negated so that a positive value swings the limb forward. A spread of 20 becomes
    // -20 on the left and +20 on the right, which moves both tips outward.
    return About(Vector3::right(), -pitch) * About(Vector3::forward(), spread * side);
}

// Does not clamp t: mixing 10 and 20 at 1.2 gives 22.
float Mix(float a, float b, float t) { return a + (b - a) * t; }

BodyStance::Leg MixLeg(const BodyStance::Leg& a, const BodyStance::Leg& b, float t) {
    return {Mix(a.pitch, b.pitch, t), Mix(a.spread, b.spread, t), Mix(a.knee, b.knee, t), Mix(a.foot, b.foot, t)};
}

BodyStance::Arm MixArm(const BodyStance::Arm& a, const BodyStance::Arm& b, float t) {
    return {Mix(a.pitch, b.pitch, t), Mix(a.spread, b.spread, t), Mix(a.elbow, b.elbow, t), Mix(a.wrist, b.wrist, t)};
}
}  // namespace

// Writes the hips offset and the bones listed here only. The shoulders are not among them and keep
// whatever the pose already held.
void BodyStance::Apply(HumanPose& out) const {
    out.hipsOffset = hipsOffset;
    out[B::Hips] = Trunk(hipsPitch, hipsYaw, hipsRoll);
    out[B::Spine] = Trunk(spinePitch, spineYaw, spineRoll);
    out[B::Chest] = Trunk(chestPitch, chestYaw, 0);
    out[B::Neck] = Trunk(neckPitch, 0, 0);
    out[B::Head] = Trunk(headPitch, headYaw, 0);

    const Leg* legs[2] = {&leftLeg, &rightLeg};
    const Arm* arms[2] = {&leftArm, &rightArm};
    const B upperLeg[2] = {B::LeftUpperLeg, B::RightUpperLeg}, lowerLeg[2] = {B::LeftLowerLeg, B::RightLowerLeg};
    const B foot[2] = {B::LeftFoot, B::RightFoot};
    const B upperArm[2] = {B::LeftUpperArm, B::RightUpperArm}, lowerArm[2] = {B::LeftLowerArm, B::RightLowerArm};
    const B hand[2] = {B::LeftHand, B::RightHand};
    for (int s = 0; s < 2; ++s) {
        float side = s == 0 ? -1.f : 1.f;
        out[upperLeg[s]] = Limb(legs[s]->pitch, legs[s]->spread, side);
        // Unlike the elbow below, the knee angle keeps its sign, so positive values fold the shin
        // back while the forearm folds forward.
        out[lowerLeg[s]] = About(Vector3::right(), legs[s]->knee);
        out[foot[s]] = About(Vector3::right(), -legs[s]->foot);
        out[upperArm[s]] = Limb(arms[s]->pitch, arms[s]->spread, side);
        out[lowerArm[s]] = About(Vector3::right(), -arms[s]->elbow);
        out[hand[s]] = About(Vector3::right(), -arms[s]->wrist);
    }
}

// Angles are mixed as plain numbers, not along the shorter turn: 350 and 10 meet at 180 halfway. A
// field added to the stance needs a line here, or the result keeps its default value.
BodyStance BodyStance::Lerp(const BodyStance& a, const BodyStance& b, float t) {
    BodyStance r;
    r.hipsOffset = Vector3::LerpUnclamped(a.hipsOffset, b.hipsOffset, t);
    r.hipsPitch = Mix(a.hipsPitch, b.hipsPitch, t);
    r.hipsYaw = Mix(a.hipsYaw, b.hipsYaw, t);
    r.hipsRoll = Mix(a.hipsRoll, b.hipsRoll, t);
    r.spinePitch = Mix(a.spinePitch, b.spinePitch, t);
    r.spineYaw = Mix(a.spineYaw, b.spineYaw, t);
    r.spineRoll = Mix(a.spineRoll, b.spineRoll, t);
    r.chestPitch = Mix(a.chestPitch, b.chestPitch, t);
    r.chestYaw = Mix(a.chestYaw, b.chestYaw, t);
    r.neckPitch = Mix(a.neckPitch, b.neckPitch, t);
    r.headPitch = Mix(a.headPitch, b.headPitch, t);
    r.headYaw = Mix(a.headYaw, b.headYaw, t);
    r.leftLeg = MixLeg(a.leftLeg, b.leftLeg, t);
    r.rightLeg = MixLeg(a.rightLeg, b.rightLeg, t);
    r.leftArm = MixArm(a.leftArm, b.leftArm, t);
    r.rightArm = MixArm(a.rightArm, b.rightArm, t);
    return r;
}

}  // namespace isles
