// Two-bone IK for hands and feet, hints, weights, look-at clamping, and the IK pass.
#include <gtest/gtest.h>

#include "AnimTestRig.h"
#include "engine/scene/Behaviour.h"
#include "support/TestWorld.h"

namespace isles::testing {
namespace {

// Sets the goals it is given in each IK pass, as a game's IK component does.
struct Reacher : Behaviour {
    // May stay empty: tests that set goals straight on the animator leave it so, and the callback
    // then only records the pass.
    std::function<void(Animator&)> setGoals;
    std::vector<int> passes;
    void OnAnimatorIK(int layer) override {
        passes.push_back(layer);
        if (setGoals) setGoals(*gameObject().GetComponent<Animator>());
    }
};

// The character is built and given its Reacher by the member initialisers, which rely on this
// declaration order. The Animator follows in SetUp, once its controller is complete.
class IKTest : public ::testing::Test {
protected:
    TestWorld world;
    GameObject* character = BuildHumanoid(world.scene());
    Reacher* reacher = character->AddComponent<Reacher>();
    Animator* animator = nullptr;

    void SetUp() override {
        auto c = std::make_shared<AnimatorController>();
        BodyStance relaxed;
        relaxed.leftArm.elbow = relaxed.rightArm.elbow = 10;
        relaxed.leftLeg.knee = relaxed.rightLeg.knee = 5;
        c->AddLayer("Base").stateMachine.AddState("Stand", HoldClip("Stand", relaxed));
        // The pass is switched on for the only layer, so each Advance calls the Reacher once, with
        // layer 0.
        c->layer(0).iKPass = true;
        animator = character->AddComponent<Animator>(c);
    }
    Vector3 At(B bone) { return animator->GetBoneTransform(bone)->position(); }
    // Signed offset of the middle joint from the line root -> end, along dir.
    float JointSide(B root, B mid, B end, Vector3 dir) {
        // Removes the part of root to mid that runs along root to end, leaving the joint's
        // sideways offset. With the root at the origin, the end at (0, -0.6, 0) and the middle at
        // (0.1, -0.3, 0), the offset is (0.1, 0, 0), which reads 0.1 along right and -0.1 along
        // left.
        Vector3 a = At(root), m = At(mid), e = At(end);
        Vector3 off = Vector3::ProjectOnPlane(m - a, e - a);
        return Vector3::Dot(off, dir);
    }
};

TEST_F(IKTest, HandsAndFeetReachGoalsWithinACentimetre) {
    struct Case {
        AvatarIKGoal goal;
        B upper, end;
        Vector3 target;
    };
    // The targets lie within reach of the rig's limbs, 0.6 m for an arm and 0.9 m for a leg. The
    // right shoulder is at (0.2, 1.45, 0), for instance, about 0.46 m from the first target.
    const Case cases[] = {
        {AvatarIKGoal::RightHand, B::RightUpperArm, B::RightHand, {0.35f, 1.2f, 0.35f}},
        {AvatarIKGoal::LeftHand, B::LeftUpperArm, B::LeftHand, {-0.1f, 1.6f, 0.4f}},
        {AvatarIKGoal::LeftFoot, B::LeftUpperLeg, B::LeftFoot, {-0.1f, 0.35f, 0.3f}},
        {AvatarIKGoal::RightFoot, B::RightUpperLeg, B::RightFoot, {0.2f, 0.5f, 0.1f}},
    };
    Quaternion grip = Quaternion::Euler(20, 40, 10);
    for (const Case& c : cases) {
        // The lambda refers to the current case by reference, so it may only run during this
        // iteration; the next one replaces it before advancing.
        reacher->setGoals = [&](Animator& a) {
            a.SetIKPosition(c.goal, c.target);
            a.SetIKPositionWeight(c.goal, 1);
            a.SetIKRotation(c.goal, grip);
            a.SetIKRotationWeight(c.goal, 1);
        };
        animator->Advance(0.02f);
        EXPECT_LT(Vector3::Distance(At(c.end), c.target), 0.01f) << HumanBoneName(c.end);
        EXPECT_LT(Quaternion::Angle(animator->GetBoneTransform(c.end)->rotation(), grip), 0.5f) << HumanBoneName(c.end);
        // Lets go of this limb, so that each case is solved with a single active goal.
        animator->SetIKPositionWeight(c.goal, 0);
        animator->SetIKRotationWeight(c.goal, 0);
    }
    // Four cases with one Advance each, and one IK layer, make four passes.
    EXPECT_EQ(reacher->passes.size(), 4u);
    EXPECT_EQ(reacher->passes[0], 0);
}

TEST_F(IKTest, UnreachableGoalStraightensTheArmTowardIt) {
    // Straight ahead of the right shoulder at 3 m, five times the length of the arm.
    Vector3 far{0.2f, 1.45f, 3.f};
    animator->SetIKPosition(AvatarIKGoal::RightHand, far);
    animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
    animator->Advance(0.02f);
    Vector3 shoulder = At(B::RightUpperArm);
    EXPECT_LT(Vector3::Angle(At(B::RightHand) - shoulder, far - shoulder), 0.5f);
    // Upper and lower arm are 0.3 m each, so a straight arm puts the hand 0.6 m from the shoulder.
    EXPECT_NEAR(Vector3::Distance(At(B::RightHand), shoulder), 0.6f, 0.002f);
}

TEST_F(IKTest, WeightBlendsBetweenTheAnimatedAndTheGoalPosition) {
    // A first step without goals gives the purely animated hand position to blend from.
    animator->Advance(0.02f);
    Vector3 animated = At(B::LeftHand);
    Vector3 goal = animated + Vector3{0, 0.15f, 0.2f};
    animator->SetIKPosition(AvatarIKGoal::LeftHand, goal);
    animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 0.5f);
    animator->Advance(0.02f);
    // The goal is 0.25 m from the animated hand, so half weight has to move it 0.125 m, far more
    // than the tolerance. Full weight or none would both fail.
    EXPECT_LT(Vector3::Distance(At(B::LeftHand), Vector3::Lerp(animated, goal, 0.5f)), 0.01f);
}

TEST_F(IKTest, JointsBendTowardTheirHints) {
    Vector3 goal{0.2f, 1.1f, 0.3f};
    // The same hand goal is solved with the elbow hint 1 m to the left and then 1 m to the right.
    // Multiplying by the side makes the expected offset positive both times, while the hand must
    // still arrive.
    for (float side : {-1.f, 1.f}) {
        animator->SetIKPosition(AvatarIKGoal::RightHand, goal);
        animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
        animator->SetIKHintPosition(AvatarIKHint::RightElbow, At(B::RightUpperArm) + Vector3{side, 0, 0});
        animator->SetIKHintPositionWeight(AvatarIKHint::RightElbow, 1);
        animator->Advance(0.02f);
        EXPECT_GT(side * JointSide(B::RightUpperArm, B::RightLowerArm, B::RightHand, Vector3::right()), 0.02f) << side;
        EXPECT_LT(Vector3::Distance(At(B::RightHand), goal), 0.01f);
    }
    // Without a hint knees bend forward.
    animator->SetIKPosition(AvatarIKGoal::LeftFoot, {-0.1f, 0.4f, 0.2f});
    animator->SetIKPositionWeight(AvatarIKGoal::LeftFoot, 1);
    animator->Advance(0.02f);
    EXPECT_GT(JointSide(B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot, Vector3::forward()), 0.05f);
}

TEST_F(IKTest, LookAtTurnsTheHeadWithinItsClamp) {
    struct Case {
        const char* what;
        float targetYaw, clamp, expectYaw;
    };
    // The limits match 180 degrees times (1 - clamp): 0.5 allows 90, 0 allows the full 180 and 1
    // allows nothing. A target at 160 with clamp 0.5 therefore stops at 90, while one at 40 is
    // reached.
    const Case cases[] = {
        {"within the clamp it faces the target", 40, 0.5f, 40},
        {"behind, clamp 0.5 stops at 90 degrees", 160, 0.5f, 90},
        {"clamp 0 turns all the way", 150, 0, 150},
        {"clamp 1 does not turn", 40, 1, 0},
    };
    for (const Case& c : cases) {
        Vector3 head = At(B::Head);
        // The target is 2 m away at the height of the head, so the turn is pure yaw and the facing
        // direction must stay level.
        Vector3 target = head + Quaternion::AngleAxis(c.targetYaw, Vector3::up()) * Vector3{0, 0, 2};
        animator->SetLookAtPosition(target);
        // Only the head weight is set; body and eyes are 0, so the chest takes no part in the
        // turn.
        animator->SetLookAtWeight(1, 0, 1, 0, c.clamp);
        animator->Advance(0.02f);
        Vector3 facing = animator->GetBoneTransform(B::Head)->forward();
        EXPECT_NEAR(Vector3::Angle(facing, Vector3::forward()), c.expectYaw, 0.5f) << c.what;
        EXPECT_NEAR(facing.y, 0, 0.01f) << c.what;
    }
    // The look-at position stays set, so the overall weight alone must bring the head back to the
    // animated pose.
    animator->SetLookAtWeight(0);
    animator->Advance(0.02f);
    EXPECT_LT(Vector3::Angle(animator->GetBoneTransform(B::Head)->forward(), Vector3::forward()), 0.01f);
}

TEST_F(IKTest, BodyWeightTurnsTheChestToo) {
    // Equal steps to the right and forward put the target at 45 degrees of yaw, the angle expected
    // of the chest at full body weight.
    Vector3 target = At(B::Head) + Vector3{2, 0, 2};
    animator->SetLookAtPosition(target);
    animator->SetLookAtWeight(1, 1, 1, 0, 0);
    animator->Advance(0.02f);
    EXPECT_NEAR(Vector3::Angle(animator->GetBoneTransform(B::Chest)->forward(), Vector3::forward()), 45, 1);
    // The direction is taken from the head's position after the step, in case turning the chest
    // has moved it.
    EXPECT_LT(Vector3::Angle(animator->GetBoneTransform(B::Head)->forward(), target - At(B::Head)), 0.5f);
}

TEST_F(IKTest, LayersWithoutAnIKPassSolveNothing) {
    auto c = std::make_shared<AnimatorController>();
    c->AddLayer("Base").stateMachine.AddState("Stand", HoldClip("Stand", {}));
    // Replaces the fixture's controller, whose layer has an IK pass, with one that has none.
    animator->SetController(c);
    animator->SetIKPosition(AvatarIKGoal::RightHand, {0.35f, 1.2f, 0.35f});
    animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
    // Drops whatever was recorded earlier, so the check sees this step alone.
    reacher->passes.clear();
    animator->Advance(0.02f);
    EXPECT_TRUE(reacher->passes.empty());
    // The shoulder is at 1.45 m and the straight arm is 0.6 m long, which leaves the hand at 0.85
    // m.
    EXPECT_NEAR(At(B::RightHand).y, 0.85f, 1e-4f) << "arm hangs as animated";
}

}  // namespace
}  // namespace isles::testing
