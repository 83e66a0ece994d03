// The animation system in the frame loop: registration, culling, clocks, events and the IK pass.
#include <gtest/gtest.h>

#include "AnimTestRig.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Engine.h"
#include "support/TestWorld.h"

namespace isles::testing {
namespace {
using Mode = AnimatorConditionMode;
using PT = AnimatorControllerParameterType;

std::shared_ptr<AnimatorController> Looping() {
    auto c = std::make_shared<AnimatorController>();
    c->AddLayer("Base").stateMachine.AddState("Idle", ClipLibrary::Idle());
    return c;
}

// The state reports a fraction of the clip, so 0.2 s shows as 0.0667 and is turned back into
// seconds here.
float Time0(Animator* a) { return a->GetCurrentAnimatorStateInfo(0).normalizedTime * 3; }  // Idle lasts 3 s

// Each test gets its own world with 0.1 s frames and a system already registered. The world must
// stay declared before the system pointer, whose initialiser uses it.
class AnimationSystemTest : public ::testing::Test {
protected:
    TestWorld world{0.1f};
    AnimationSystem* system = world.engine().AddSystem(std::make_unique<AnimationSystem>());
    // The default argument is evaluated on every call, so animators made without a controller do
    // not share one.
    Animator* Make(const char* name, std::shared_ptr<const AnimatorController> c = Looping()) {
        return BuildHumanoid(world.scene(), name)->AddComponent<Animator>(std::move(c));
    }
};

TEST_F(AnimationSystemTest, AdvancesEnabledAnimatorsOnActiveObjectsOnly) {
    Animator* a = Make("A");
    Animator* b = Make("B");
    // Animators count as soon as they are added, before any frame has run.
    EXPECT_EQ(system->animatorCount(), 2);
    world.Frames(2);
    EXPECT_NEAR(Time0(a), 0.2f, 1e-4f);
    // The two ways of switching off, by component and by object, both take effect on the count at
    // once.
    a->SetEnabled(false);
    b->gameObject().SetActive(false);
    EXPECT_EQ(system->animatorCount(), 0);
    // These 0.3 s must leave no trace; had the clocks run, both would read 0.5.
    world.Frames(3);
    EXPECT_NEAR(Time0(a), 0.2f, 1e-4f);
    EXPECT_NEAR(Time0(b), 0.2f, 1e-4f);
    a->SetEnabled(true);
    b->gameObject().SetActive(true);
    // One frame continues from 0.2 to 0.3, with no restart and no catching up on the time spent
    // switched off.
    world.Frames(1);
    EXPECT_NEAR(Time0(a), 0.3f, 1e-4f) << "keeps its state across a disable";
    EXPECT_NEAR(Time0(b), 0.3f, 1e-4f);
    world.scene().Destroy(&b->gameObject());
    // Unlike the disable above, the count after a destroy is checked only once a frame has passed.
    world.Frames(1);
    EXPECT_EQ(system->animatorCount(), 1);
}

TEST(AnimationSystemAdoption, AnimatorsMadeBeforeTheSystemJoinIt) {
    TestWorld world(0.1f);
    // Added while no animation system exists yet, so the system has to find this animator itself
    // when it joins.
    Animator* a = BuildHumanoid(world.scene())->AddComponent<Animator>(Looping());
    auto* system = world.engine().AddSystem(std::make_unique<AnimationSystem>());
    world.Frames(1);
    EXPECT_EQ(system->animatorCount(), 1);
    EXPECT_NEAR(Time0(a), 0.1f, 1e-4f);
}

TEST_F(AnimationSystemTest, FarAnimatorsThatCullStop) {
    GameObject* camera = world.scene().Create("Camera");
    system->cullingCenter = &camera->transform();
    system->cullingDistance = 50;
    Animator* nearCull = Make("Near");
    Animator* farCull = Make("Far");
    Animator* farAlways = Make("FarAlways");
    farCull->transform().SetPosition({0, 0, 80});
    farAlways->transform().SetPosition({0, 0, 80});
    // Only these two opt in to culling. FarAlways stands at the same 80 m but keeps its default
    // mode, which shows that distance alone does not stop an animator.
    nearCull->cullingMode = farCull->cullingMode = AnimatorCullingMode::CullCompletely;
    world.Frames(2);
    EXPECT_NEAR(Time0(nearCull), 0.2f, 1e-4f);
    EXPECT_NEAR(Time0(farCull), 0, 1e-6f);
    EXPECT_NEAR(Time0(farAlways), 0.2f, 1e-4f);
    // From z = 60 the far pair is 20 m away, inside the limit of 50. FarCull then gains just this
    // frame's 0.1 s and does not make up the 0.2 s it missed.
    camera->transform().SetPosition({0, 0, 60});
    world.Frames(1);
    EXPECT_NEAR(Time0(farCull), 0.1f, 1e-4f);
}

TEST_F(AnimationSystemTest, UpdateModesPickTheirClock) {
    Animator* normal = Make("Normal");
    Animator* physics = Make("Physics");
    Animator* unscaled = Make("Unscaled");
    physics->updateMode = AnimatorUpdateMode::AnimatePhysics;
    unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
    world.Frames(1);  // 0.1 s: fixed steps catch up at most 3 x 0.02 s
    EXPECT_NEAR(Time0(normal), 0.1f, 1e-4f);
    // Three fixed steps of 0.02 s make 0.06, less than the 0.1 s frame.
    EXPECT_NEAR(Time0(physics), 0.06f, 1e-4f);
    // The time scale is static and outlives the test's world, so it has to be set back to 1 at the
    // end or later tests would run with stopped time.
    Time::SetTimeScale(0);
    world.Frames(2);
    EXPECT_NEAR(Time0(normal), 0.1f, 1e-4f);
    EXPECT_NEAR(Time0(physics), 0.06f, 1e-4f);
    // The first frame and the two at scale 0 each add 0.1 s to the unscaled clock.
    EXPECT_NEAR(Time0(unscaled), 0.3f, 1e-4f);
    Time::SetTimeScale(1);
}

// The game's jump: "Jump" is set by the controller and cleared by the clip's CancelJump event.
struct JumpModel : Behaviour {
    int cancels = 0;
    // The component and the Animator sit on the same object, so the handler looks the Animator up
    // when the event fires and does not depend on which was added first.
    void Awake() override {
        OnMessage("CancelJump", [this] {
            ++cancels;
            gameObject().GetComponent<Animator>()->SetBool("Jump", false);
        });
    }
};

TEST_F(AnimationSystemTest, CancelJumpEventEndsTheJump) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Jump", PT::Bool);
    auto& sm = c->AddLayer("Base").stateMachine;
    auto& idle = sm.AddState("Idle", ClipLibrary::Idle());
    auto& jump = sm.AddState("Jump", ClipLibrary::Jump()->WithEvent(0.9f, "CancelJump"));
    idle.AddTransition(jump).AddCondition(Mode::If, 0, "Jump").WithDuration(0.1f);
    jump.AddTransition(idle).AddCondition(Mode::IfNot, 0, "Jump").WithDuration(0.1f);
    GameObject* character = BuildHumanoid(world.scene());
    auto* model = character->AddComponent<JumpModel>();
    auto* a = character->AddComponent<Animator>(c);
    world.Frames(2);
    a->SetBool("Jump", true);
    // Three frames are 0.3 s, longer than the 0.1 s transition, so Jump is the current state by
    // now.
    world.Frames(3);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    // Leaves room for the event at 0.9 and the 0.1 s blend back to Idle. Exactly one cancel also
    // shows that the event does not fire again during the blend.
    world.Seconds(1.2f);
    EXPECT_EQ(model->cancels, 1);
    EXPECT_FALSE(a->GetBool("Jump"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

// Holds the right hand on a wheel rim, as the seated IK component does.
struct WheelGrip : Behaviour {
    Vector3 grip{0.3f, 1.2f, 0.4f};
    std::vector<int> layers;
    // Records the layer of each call, so the test can check both how often the pass runs and for
    // which layer.
    void OnAnimatorIK(int layer) override {
        layers.push_back(layer);
        auto* a = gameObject().GetComponent<Animator>();
        a->SetIKPosition(AvatarIKGoal::RightHand, grip);
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
    }
};

TEST_F(AnimationSystemTest, IKPassRunsPerIKLayerEachFrame) {
    auto c = std::make_shared<AnimatorController>();
    c->AddLayer("Base").stateMachine.AddState("Seated", ClipLibrary::Seated());
    // This layer has no state of its own and is there only for the IK pass. Base has no pass, so
    // three frames record index 1 three times and never 0.
    auto& hands = c->AddLayer("Hands");
    hands.iKPass = true;
    hands.defaultWeight = 1;
    GameObject* character = BuildHumanoid(world.scene());
    auto* grip = character->AddComponent<WheelGrip>();
    auto* a = character->AddComponent<Animator>(c);
    world.Frames(3);
    EXPECT_EQ(grip->layers, (std::vector<int>{1, 1, 1}));
    EXPECT_LT(Vector3::Distance(a->GetBoneTransform(B::RightHand)->position(), grip->grip), 0.01f);
    // The component must be off before the weight is cleared, or its next callback would set the
    // weight back to 1. Clearing it is needed as well, since goals set outside the callback also
    // count in the next step.
    grip->SetEnabled(false);
    a->SetIKPositionWeight(AvatarIKGoal::RightHand, 0);
    world.Frames(1);
    EXPECT_GT(Vector3::Distance(a->GetBoneTransform(B::RightHand)->position(), grip->grip), 0.05f)
        << "the seated pose again once the goal is let go";
}

}  // namespace
}  // namespace isles::testing
