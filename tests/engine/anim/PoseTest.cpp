// Layer blending, masks, blend trees, the clip library and how poses land on a rig.
#include <gtest/gtest.h>

#include "AnimTestRig.h"
#include "engine/anim/ClipLibrary.h"
#include "support/TestWorld.h"

namespace isles::testing {
namespace {
using PT = AnimatorControllerParameterType;

// Gives both arms one pitch and both legs another, in degrees with forward positive. SwingDegrees
// reads the same values back from the posed rig, so expected numbers can be compared directly.
BodyStance Reaching(float arm, float leg) {
    BodyStance s;
    s.leftArm.pitch = s.rightArm.pitch = arm;
    s.leftLeg.pitch = s.rightLeg.pitch = leg;
    return s;
}

class PoseTest : public ::testing::Test {
protected:
    TestWorld world;
    // The rest angle is passed on to the rig builder, where anything but 0 gives each bone a rest
    // frame of its own.
    Animator* Make(std::shared_ptr<const AnimatorController> c, const char* name = "Character", float rest = 0) {
        return BuildHumanoid(world.scene(), name, rest)->AddComponent<Animator>(std::move(c));
    }
    // A controller playing one clip on the base layer.
    static std::shared_ptr<AnimatorController> Playing(std::shared_ptr<const AnimationClip> clip) {
        // The state takes the clip's name, which lets tests call Play with clip->name().
        auto c = std::make_shared<AnimatorController>();
        c->AddLayer("Base").stateMachine.AddState(clip->name(), clip);
        return c;
    }
};

TEST_F(PoseTest, OverrideLayerWeightAndMask) {
    auto c = std::make_shared<AnimatorController>();
    c->AddLayer("Base").stateMachine.AddState("Stand", HoldClip("Stand", Reaching(0, 20)));
    auto& aim = c->AddLayer("Aim");
    aim.avatarMask = AvatarMask::UpperBody();
    // The leg pitch of -30 is there to be masked out: if the mask failed, the legs would leave the
    // base layer's 20.
    aim.stateMachine.AddState("Aim", HoldClip("Aim", Reaching(80, -30)));
    Animator* a = Make(c);
    // The base layer counts fully without being told to, while a further layer starts at 0 unless
    // defaultWeight is set.
    EXPECT_FLOAT_EQ(a->GetLayerWeight(0), 1);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0);
    EXPECT_EQ(a->GetLayerIndex("Aim"), 1);
    EXPECT_EQ(a->GetLayerName(1), "Aim");

    struct Case {
        float weight, arm, leg;
    };
    // At weight 0.5 the arm lies halfway between 0 and 80, at 40. The leg expects 20 in every
    // case, whatever the weight.
    for (Case k : {Case{0, 0, 20}, Case{1, 80, 20}, Case{0.5f, 40, 20}}) {
        a->SetLayerWeight(1, k.weight);
        a->Advance(0.02f);
        EXPECT_NEAR(SwingDegrees(*a, B::RightUpperArm, B::RightLowerArm), k.arm, 0.05f) << "weight " << k.weight;
        EXPECT_NEAR(SwingDegrees(*a, B::LeftUpperLeg, B::LeftLowerLeg), k.leg, 0.05f) << "legs are outside the mask";
    }
    a->SetLayerWeight(7, 1);  // out of range: nothing
    EXPECT_FLOAT_EQ(a->GetLayerWeight(7), 0);
}

TEST_F(PoseTest, AdditiveLayerAddsToThePoseBelow) {
    auto c = std::make_shared<AnimatorController>();
    c->AddLayer("Base").stateMachine.AddState("Stand", HoldClip("Stand", Reaching(30, 0)));
    auto& extra = c->AddLayer("Extra");
    extra.blendingMode = AnimatorLayerBlendingMode::Additive;
    // The added layer needs a weight of its own, as the default of 0 would leave the pose at 30.
    extra.defaultWeight = 1;
    extra.stateMachine.AddState("Lift", HoldClip("Lift", Reaching(20, 0)));
    Animator* a = Make(c);
    a->Advance(0.02f);
    // 30 from the base plus 20 from the layer. An override layer at full weight would show 20
    // instead.
    EXPECT_NEAR(SwingDegrees(*a, B::LeftUpperArm, B::LeftLowerArm), 50, 0.05f);
}

TEST_F(PoseTest, BlendTreeMixesNeighbouringClipsByItsParameter) {
    auto slow = std::make_shared<const AnimationClip>(HoldClip("Slow", Reaching(0, 10), 1.0f));
    auto fast = std::make_shared<const AnimationClip>(HoldClip("Fast", Reaching(0, 50), 0.5f));
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Speed", PT::Float);
    BlendTree tree("Speed");
    // The children are added with the higher threshold first, so the result must not depend on the
    // order of insertion.
    tree.AddChild(fast, 4).AddChild(slow, 0);
    c->AddLayer("Base").stateMachine.AddState("Move", std::move(tree));
    Animator* a = Make(c);
    struct Case {
        float speed, leg, length;
    };
    // Speed 1 is a quarter of the way from 0 to 4, so the leg is 10 + 0.25 * 40 = 20 and the
    // length 1 - 0.25 * 0.5 = 0.875. Speeds -1 and 9 lie outside the thresholds and take the
    // nearest clip unchanged.
    for (Case k : {Case{-1, 10, 1}, Case{1, 20, 0.875f}, Case{2, 30, 0.75f}, Case{9, 50, 0.5f}}) {
        a->SetFloat("Speed", k.speed);
        a->Advance(0.01f);
        EXPECT_NEAR(SwingDegrees(*a, B::LeftUpperLeg, B::LeftLowerLeg), k.leg, 0.05f) << k.speed;
        EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).length, k.length, 1e-4f) << k.speed;
    }
    // The lookup also finds clips inside a blend tree, and an unknown name gives 0.
    EXPECT_FLOAT_EQ(a->GetClipLength("Fast"), 0.5f);
    EXPECT_FLOAT_EQ(a->GetClipLength("None"), 0);
}

TEST_F(PoseTest, WalkSwingsLegsAndArmsInOpposition) {
    for (auto clip : {ClipLibrary::Walk(), ClipLibrary::Run()}) {
        Animator* a = Make(Playing(clip), clip->name().c_str());
        // Jumps to a quarter of the cycle on layer 0. Advance(0) then writes that pose to the
        // bones without moving time on, and each Play below needs the same step before its
        // measurements.
        a->Play(clip->name(), 0, 0.25f);
        a->Advance(0);
        float left = SwingDegrees(*a, B::LeftUpperLeg, B::LeftLowerLeg);
        float right = SwingDegrees(*a, B::RightUpperLeg, B::RightLowerLeg);
        EXPECT_GT(left, 15) << clip->name();
        EXPECT_LT(right, -15) << clip->name();
        EXPECT_LT(SwingDegrees(*a, B::LeftUpperArm, B::LeftLowerArm), -10) << "left arm back with the left leg forward";
        EXPECT_GT(SwingDegrees(*a, B::RightUpperArm, B::RightLowerArm), 10);
        // Kept from the wide stride at 0.25, to compare with the passing pose at 0.5 further down.
        float hipsAtStride = a->GetBoneTransform(B::Hips)->position().y;
        a->Play(clip->name(), 0, 0.75f);
        a->Advance(0);
        EXPECT_LT(SwingDegrees(*a, B::LeftUpperLeg, B::LeftLowerLeg), -15) << "half a cycle later the legs swap";
        a->Play(clip->name(), 0, 0.5f);
        a->Advance(0);
        EXPECT_GT(a->GetBoneTransform(B::Hips)->position().y, hipsAtStride + 0.01f) << "hips rise between strides";
        // The angle between thigh and shin is 0 for a straight leg, so more than 25 means a clear
        // bend at the knee.
        EXPECT_GT(Vector3::Angle(SegmentDir(*a, B::RightUpperLeg, B::RightLowerLeg),
                                 SegmentDir(*a, B::RightLowerLeg, B::RightFoot)), 25) << "the swinging knee folds";
    }
}

TEST_F(PoseTest, LibraryClipsAreSoundAndLoopsJoinUp) {
    const char* names[] = {"Idle", "Walk", "Run", "Jump", "Swim", "Fall", "GetUpFront", "GetUpBack",
                           "Seated", "Biker", "AimPistol", "AimRifle", "Shoot"};
    for (const char* name : names) {
        auto clip = ClipLibrary::Find(name);
        // Stops the test on a missing clip, because the lines below use the pointer.
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.1f) << name;
        HumanPose first, last, mid;
        clip->Sample(0, first);
        // Just short of 1, so the sample stays at the end of the cycle even if a phase of 1 counts
        // as the start of the next.
        clip->Sample(0.9999f, last);
        clip->Sample(0.37f, mid);
        for (int i = 0; i < kHumanBoneCount; ++i) {
            // The dot product of a quaternion with itself is its squared length, so this checks
            // that the sampled rotations are normalised.
            EXPECT_NEAR(Quaternion::Dot(mid.rotations[i], mid.rotations[i]), 1, 1e-4f) << name;
            // Checked bone by bone, since a jump in a single bone is enough to show as a jerk at
            // the seam. Clips that do not loop may end in a different pose.
            if (clip->isLooping()) EXPECT_LT(Quaternion::Angle(first.rotations[i], last.rotations[i]), 1.f) << name << " bone " << i;
        }
    }
    EXPECT_FALSE(ClipLibrary::Find("Moonwalk"));
    EXPECT_FALSE(ClipLibrary::Jump()->isLooping());
    EXPECT_TRUE(ClipLibrary::Walk()->isLooping());
}

TEST_F(PoseTest, GetUpClipsStartLyingTheWayTheirNamesSay) {
    // The game picks GetUpBack when the hips' forward points up, GetUpFront otherwise.
    struct Case {
        const char* clip;
        float forwardUp;
    };
    // The value is the height of the hips' forward axis: -1 means lying face down and 1 lying on
    // the back.
    for (Case k : {Case{"GetUpFront", -1}, Case{"GetUpBack", 1}}) {
        Animator* a = Make(Playing(ClipLibrary::Find(k.clip)), k.clip);
        // Poses the rig at the very start of the clip, before any time has passed.
        a->Advance(0);
        Transform* hips = a->GetBoneTransform(B::Hips);
        EXPECT_NEAR(hips->forward().y, k.forwardUp, 0.05f) << k.clip;
        EXPECT_LT(hips->position().y, 0.3f) << k.clip << " starts on the ground";
        // Ten seconds must carry the clip to its end pose and hold it there, with the hips back at
        // the rig's standing height of 1 m.
        a->Advance(10);
        EXPECT_NEAR(hips->position().y, 1, 0.02f) << k.clip << " ends standing";
        EXPECT_GT(hips->up().y, 0.99f) << k.clip;
    }
}

TEST_F(PoseTest, PosesDoNotDependOnHowTheRigOrientsItsBones) {
    auto clip = ClipLibrary::Run();
    Animator* plain = Make(Playing(clip), "Plain");
    // Each bone is turned by 37 degrees times its index plus one, so neighbouring bones have
    // different rest frames.
    Animator* twisted = Make(Playing(clip), "Twisted", 37);
    // Makes sure that the second rig really is twisted. With two identical rigs the comparison
    // below would pass without proving anything.
    ASSERT_GT(Quaternion::Angle(twisted->GetBoneTransform(B::LeftLowerArm)->rotation(), Quaternion{}), 10);
    for (int i = 0; i < 5; ++i) {
        // Both take the same steps, 0.65 s in all, so they are at the same point of the clip
        // whenever they are compared.
        plain->Advance(0.13f);
        twisted->Advance(0.13f);
        for (int b = 0; b < kHumanBoneCount; ++b) {
            Transform* p = plain->GetBoneTransform(static_cast<B>(b));
            if (!p) continue;  // the test rig has no shoulders
            // Positions are compared and not rotations, which are bound to differ between the two
            // rigs. Both characters stand at the same place, so world positions can be used as
            // they are.
            Vector3 q = twisted->GetBoneTransform(static_cast<B>(b))->position();
            EXPECT_LT(Vector3::Distance(p->position(), q), 1e-3f) << HumanBoneName(static_cast<B>(b));
        }
    }
}

TEST_F(PoseTest, SameInputsGiveTheSameBoneRotations) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Speed", PT::Float);
    BlendTree tree("Speed");
    tree.AddChild(ClipLibrary::Idle(), 0).AddChild(ClipLibrary::Walk(), 1).AddChild(ClipLibrary::Run(), 2);
    c->AddLayer("Base").stateMachine.AddState("Move", std::move(tree));
    auto& aim = c->AddLayer("Aim");
    aim.avatarMask = AvatarMask::UpperBody();
    aim.stateMachine.AddState("Aim", ClipLibrary::AimRifle());
    // Both animators play the same controller object, so parameters, weights and clocks must be
    // held per animator, or one would disturb the other.
    Animator* runs[2] = {Make(c, "A"), Make(c, "B")};
    for (int frame = 0; frame < 120; ++frame)
        for (Animator* a : runs) {
            // Swings between -1 and 3, so the blend also runs past both ends of its thresholds, 0
            // and 2.
            a->SetFloat("Speed", 2.f * std::sin(frame * 0.05f) + 1);
            // The aim layer goes from off to fully on at frame 61, so the runs cover both the
            // plain and the layered pose.
            a->SetLayerWeight(1, frame > 60 ? 1.f : 0.f);
            a->Advance(1.f / 60);
        }
    for (int b = 0; b < kHumanBoneCount; ++b)
        if (Transform* t = runs[0]->GetBoneTransform(static_cast<B>(b)))
            EXPECT_EQ(t->localRotation(), runs[1]->GetBoneTransform(static_cast<B>(b))->localRotation());
}

TEST_F(PoseTest, ExplicitBoneMapAndRebind) {
    Animator* a = Make(Playing(ClipLibrary::Idle()));
    Transform* hips = a->GetBoneTransform(B::Hips);
    ASSERT_TRUE(hips);
    EXPECT_EQ(hips->gameObject().name, "Hips");
    EXPECT_TRUE(a->isHuman());
    GameObject* prop = world.scene().Create("Prop", &a->transform());
    // An explicit assignment wins over the bone found by name, even for an object whose name
    // matches no bone.
    a->SetBoneTransform(B::Head, &prop->transform());
    EXPECT_EQ(a->GetBoneTransform(B::Head), &prop->transform());
    // Null does not leave the bone unmapped: it removes the assignment, and the lookup by name
    // finds the rig's own head again.
    a->SetBoneTransform(B::Head, nullptr);
    EXPECT_EQ(a->GetBoneTransform(B::Head)->gameObject().name, "Head");

    // An object without any bones. The animator must accept it, report that it is not human and
    // return null for a bone.
    GameObject* box = world.scene().Create("Box");
    auto* plain = box->AddComponent<Animator>(Playing(ClipLibrary::Idle()));
    EXPECT_FALSE(plain->isHuman());
    EXPECT_EQ(plain->GetBoneTransform(B::Hips), nullptr);
    plain->Advance(0.5f);
    // Idle lasts 3 s, so half a second is a sixth of the clip.
    EXPECT_NEAR(plain->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f / 3, 1e-5f) << "states run without bones";
}

}  // namespace
}  // namespace isles::testing
