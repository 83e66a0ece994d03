#pragma once
/// A humanoid pose written as joint angles in degrees, the way the procedural clips think of
/// a body: limbs raised forward or spread out, knees and elbows bent, spine leaning.
#include "engine/anim/HumanPose.h"

namespace isles {

struct BodyStance {
    /// One leg: pitch > 0 raises it forward, spread > 0 moves it outward, knee > 0 bends the
    /// knee (foot goes back), foot > 0 lifts the toes.
    struct Leg {
        float pitch = 0, spread = 0, knee = 0, foot = 0;
    };
    /// One arm: pitch > 0 raises it forward, spread > 0 lifts it sideways away from the body,
    /// elbow > 0 bends the forearm forward, wrist > 0 bends the hand forward.
    struct Arm {
        float pitch = 0, spread = 0, elbow = 0, wrist = 0;
    };

    /// Hips displacement in hips heights, character axes (y < 0 crouches).
    Vector3 hipsOffset{};
    /// Whole-body angles at the hips: pitch > 0 leans forward, yaw > 0 turns right, roll > 0
    /// tilts right.
    float hipsPitch = 0, hipsYaw = 0, hipsRoll = 0;
    float spinePitch = 0, spineYaw = 0, spineRoll = 0;
    float chestPitch = 0, chestYaw = 0;
    float neckPitch = 0;
    /// Head: pitch > 0 nods down, yaw > 0 looks right.
    float headPitch = 0, headYaw = 0;
    Leg leftLeg, rightLeg;
    Arm leftArm, rightArm;

    /// Writes the stance into a pose (every bone it names).
    void Apply(HumanPose& out) const;
    /// Every angle and the offset blended linearly.
    static BodyStance Lerp(const BodyStance& a, const BodyStance& b, float t);
};

}  // namespace isles
