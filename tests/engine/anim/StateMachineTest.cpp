// Parameters, transitions, cross-fades, Play, events and state callbacks.
#include <gtest/gtest.h>

#include "AnimTestRig.h"
#include "engine/core/Debug.h"
#include "engine/scene/Behaviour.h"
#include "support/TestWorld.h"

namespace isles::testing {
namespace {
using Mode = AnimatorConditionMode;
using PT = AnimatorControllerParameterType;

// The pose has only the left arm's pitch set. The rest keeps its default stance, so the arm's
// swing alone shows how far a blend has come.
BodyStance ArmRaised(float degrees) {
    BodyStance s;
    s.leftArm.pitch = degrees;
    return s;
}

// Idle (rest) and Wave (left arm raised 60 degrees), joined by the bool "Go".
struct TwoStates {
    // The raw pointers below refer to states and a transition added to this controller, so keep
    // the controller alive for as long as they are used.
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();
    AnimatorState* idle;
    AnimatorState* wave;
    AnimatorStateTransition* toWave;
    TwoStates(bool loop = true) {
        controller->AddParameter("Go", PT::Bool);
        controller->AddParameter("Kick", PT::Trigger);
        controller->AddParameter("Speed", PT::Float).defaultFloat = 0.5f;
        controller->AddParameter("Mode", PT::Int).defaultInt = 2;
        auto& sm = controller->AddLayer("Base").stateMachine;
        // Idle is added first and is where the tests find a new animator. It lasts 1 s and Wave 2
        // s, so the same normalized time means different seconds in each.
        idle = &sm.AddState("Idle", HoldClip("IdleHold", {}, 1, loop));
        wave = &sm.AddState("Wave", HoldClip("WaveHold", ArmRaised(60), 2, loop));
        // The two directions differ on purpose: going to Wave fades over half a second and can be
        // observed midway, while the return has zero duration and completes within one step.
        toWave = &idle->AddTransition(*wave).AddCondition(Mode::If, 0, "Go").WithDuration(0.5f);
        wave->AddTransition(*idle).AddCondition(Mode::IfNot, 0, "Go").WithDuration(0);
    }
};

class StateMachineTest : public ::testing::Test {
protected:
    TestWorld world;
    GameObject* character = BuildHumanoid(world.scene());
    // The animator takes the controller as const, so tests edit states, conditions and callbacks
    // through TwoStates before they call this.
    Animator* Make(std::shared_ptr<const AnimatorController> c) { return character->AddComponent<Animator>(std::move(c)); }
    float ArmSwing(Animator& a) { return SwingDegrees(a, B::LeftUpperArm, B::LeftLowerArm); }
};

TEST_F(StateMachineTest, ParametersStartAtDefaultsAndUnknownNamesWarnOnce) {
    TwoStates s;
    Animator* a = Make(s.controller);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.5f);
    EXPECT_EQ(a->GetInteger("Mode"), 2);
    EXPECT_FALSE(a->GetBool("Go"));
    a->SetFloat("Speed", 2.5f);
    a->SetInteger(Animator::StringToHash("Mode"), 7);
    a->SetBool("Go", true);
    EXPECT_FLOAT_EQ(a->GetFloat(Animator::StringToHash("Speed")), 2.5f);
    EXPECT_EQ(a->GetInteger("Mode"), 7);
    EXPECT_TRUE(a->GetBool("Go"));

    // Capturing starts after the valid accesses, so the counts below come from the bad ones alone.
    // Two writes to "Missing" must leave a single warning.
    ScopedLogCapture cap;
    a->SetFloat("Missing", 1);
    a->SetFloat("Missing", 2);
    // "Speed" exists, but as a float. The int write must be reported and dropped, which is why the
    // value is still 2.5 below.
    a->SetInteger("Speed", 3);  // wrong kind
    EXPECT_EQ(cap.Count("parameter 'Missing'"), 1);
    EXPECT_TRUE(cap.Contains("no int parameter 'Speed'"));
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 2.5f);
    EXPECT_TRUE(a->HasParameter("Kick"));
    EXPECT_FALSE(a->HasParameter("Missing"));
}

TEST_F(StateMachineTest, TriggerStaysSetUntilATransitionConsumesIt) {
    TwoStates s;
    // Without its "Go" condition the transition depends on the trigger alone.
    s.toWave->conditions.clear();
    s.toWave->AddCondition(Mode::If, 0, "Kick");
    // "Go" stays false throughout, so the IfNot transition from TwoStates is open as well. Wave
    // can return to Idle without any new input.
    s.wave->AddTransition(*s.idle).WithExitTime(0.5f).WithDuration(0);
    Animator* a = Make(s.controller);
    a->SetTrigger("Kick");
    // Resetting before any step withdraws the trigger, so the step that follows finds nothing to
    // act on and stays in Idle.
    a->ResetTrigger("Kick");
    a->Advance(0.1f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    a->SetTrigger("Kick");
    EXPECT_TRUE(a->GetBool("Kick"));
    a->Advance(0.1f);
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Wave"));
    EXPECT_FALSE(a->GetBool("Kick")) << "taking the transition consumes the trigger";
    // This step outlasts the 0.5 s fade. The next one leaves ample time to return to Idle, where a
    // trigger that was still set would start the fade again.
    a->Advance(0.6f);
    a->Advance(1.f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "back without re-firing";
    a->Advance(0.1f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(StateMachineTest, BoolTransitionCrossFadesOverItsDuration) {
    TwoStates s;
    Animator* a = Make(s.controller);
    a->Advance(0.1f);
    EXPECT_NEAR(ArmSwing(*a), 0, 0.01f);
    a->SetBool("Go", true);
    a->Advance(0.1f);  // the transition starts at the end of this step
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Wave"));
    // The fade lasts 0.5 s, so 0.25 s gives a weight of 0.5 and an arm at 0.5 * 60 = 30 degrees.
    a->Advance(0.25f);
    EXPECT_NEAR(ArmSwing(*a), 30, 0.05f) << "half the duration, half the pose";
    a->Advance(0.25f);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Wave"));
    a->Advance(0.01f);
    EXPECT_NEAR(ArmSwing(*a), 60, 0.05f);
    // A name hash of 0 means there is no next state once the fade has ended.
    EXPECT_EQ(a->GetNextAnimatorStateInfo(0).nameHash, 0);

    a->SetBool("Go", false);
    a->Advance(0.01f);  // zero duration: switches at once
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(StateMachineTest, ExitTimeTransitions) {
    struct Case {
        const char* what;
        bool loop;
        float exitTime;
        float goAt;       // when "Go" turns true (seconds into Idle, a 1 s clip)
        float expectAt;   // first step end at which the transition has started
    };
    // In the third case "Go" turns true at 0.7, after the first loop has passed 0.5, so the
    // transition waits for the second loop's crossing at 1.5. The one-shot in the second case has
    // no later crossing and therefore goes as soon as the condition holds.
    const Case cases[] = {
        {"one-shot waits for its end", false, 1.0f, 0.0f, 1.0f},
        {"one-shot past its exit time goes once the condition holds", false, 0.5f, 1.5f, 1.5f},
        {"looping passes its exit time once per loop", true, 0.5f, 0.7f, 1.5f},
        {"looping exit time above 1 fires once reached", true, 2.0f, 0.0f, 2.0f},
    };
    for (const Case& c : cases) {
        TwoStates s(c.loop);
        s.toWave->WithExitTime(c.exitTime);
        // Each case gets its own character, so no animator time or parameter carries over from the
        // case before.
        GameObject* g = BuildHumanoid(world.scene(), c.what);
        Animator* a = g->AddComponent<Animator>(s.controller);
        float started = -1;
        // Thirty steps cover 3 s, beyond the latest expected start at 2 s. If no transition
        // begins, started stays at -1 and the check fails.
        for (int i = 1; i <= 30 && started < 0; ++i) {
            float t = i * 0.1f;
            // The small tolerance absorbs rounding in i * 0.1f. Setting the bool before Advance
            // lets the step that ends at t already see it.
            if (t >= c.goAt - 1e-4f) a->SetBool("Go", true);
            a->Advance(0.1f);
            // The fade takes 0.5 s, so one that begins in this step is still running when it is
            // looked at here.
            if (a->IsInTransition(0)) started = t;
        }
        EXPECT_NEAR(started, c.expectAt, 0.01f) << c.what;
    }
}

TEST_F(StateMachineTest, ExitTimeWithoutConditionsAndAnyStateTransitions) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Hit", PT::Trigger);
    auto& sm = c->AddLayer("Base").stateMachine;
    auto& idle = sm.AddState("Idle", HoldClip("I", {}, 1));
    auto& flinch = sm.AddState("Flinch", HoldClip("F", ArmRaised(40), 0.5f, false));
    // With zero duration the switch completes in the step that sees the trigger, so Flinch is
    // already the current state after it.
    sm.AddAnyStateTransition(flinch).AddCondition(Mode::If, 0, "Hit").WithDuration(0);
    flinch.AddTransition(idle).WithExitTime(1).WithDuration(0);
    Animator* a = Make(c);
    a->Advance(0.3f);
    a->SetTrigger("Hit");
    a->Advance(0.1f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Flinch"));
    a->SetTrigger("Hit");  // any-state does not re-enter the state it is in
    a->Advance(0.2f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Flinch"));
    // Flinch has played 0.2 s of its 0.5 s, which is 0.4. A restart by the second "Hit" would show
    // up here as a smaller value.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-4f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).length, 0.5f, 1e-5f);
    // This brings Flinch to 0.2 + 0.3 = 0.5 s, its full length, so exit time 1 is reached and the
    // unconditional transition fires.
    a->Advance(0.3f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(StateMachineTest, PlayJumpsToAStateAtANormalizedTime) {
    TwoStates s;
    Animator* a = Make(s.controller);
    // "Go" stays true for the whole test. It starts the fade that Play must cancel, and it keeps
    // Wave's IfNot transition closed afterwards.
    a->SetBool("Go", true);
    a->Advance(0.1f);
    ASSERT_TRUE(a->IsInTransition(0));
    a->Play("Wave", 0, 0.5f);
    EXPECT_FALSE(a->IsInTransition(0)) << "Play cancels the fade";
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Wave"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
    a->Advance(0.5f);  // Wave lasts 2 s
    // Half a second of a 2 s clip adds 0.25 to the starting 0.5.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5f);
    a->Play("Wave");  // already playing: keeps its time
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5f);
    // An explicit time restarts even the state that is already playing, unlike the call above that
    // gives none.
    a->Play("Wave", 0, 0);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);

    ScopedLogCapture cap;
    // An unknown state and a layer out of range are both logged and leave the current state alone.
    // Asking for the info of a missing layer yields a name hash of 0.
    a->Play("Nowhere", 0, 0);
    a->Play("Idle", 5, 0);
    EXPECT_TRUE(cap.Contains("no state 'Nowhere'"));
    EXPECT_TRUE(cap.Contains("no state 'Idle' on layer 5"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Wave"));
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(9).nameHash, 0);
}

TEST_F(StateMachineTest, CrossFadeBlendsFromTheCurrentPose) {
    TwoStates s;
    Animator* a = Make(s.controller);
    a->Advance(0.1f);
    // The duration here is in seconds, so after 0.25 s of 1 s the arm is at a quarter of 60
    // degrees, which is 15.
    a->CrossFadeInFixedTime("Wave", 1.0f);
    a->Advance(0.25f);
    EXPECT_NEAR(ArmSwing(*a), 15, 0.05f);
    a->CrossFade("Idle", 0.5f);  // interrupts: snaps to Wave, fades over half of Wave's 2 s
    // The new fade lasts 0.5 * 2 s = 1 s. Half of it has passed after this step, so the arm is
    // midway between 60 and 0 degrees.
    a->Advance(0.5f);
    EXPECT_NEAR(ArmSwing(*a), 30, 0.05f);
    a->Advance(0.5f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

struct EventCounter : Behaviour {
    int pings = 0, cancels = 0;
    // The handlers are registered on Awake, and the counter is added before the Animator, so they
    // are in place before the first step can send an event.
    void Awake() override {
        OnMessage("Ping", [this] { ++pings; });
        OnMessage("CancelJump", [this] { ++cancels; });
    }
};

TEST_F(StateMachineTest, ClipEventsSendTheirMessageOncePerPass) {
    struct Case {
        const char* what;
        bool loop;
        float step;
        int steps;
        int pings;
    };
    // The event sits at the middle of a 1 s clip. Thirty steps of 0.1 s pass 0.5, 1.5 and 2.5,
    // giving three pings; a single 2.2 s step passes 0.5 and 1.5 and must send both.
    const Case cases[] = {
        {"looping, small steps", true, 0.1f, 30, 3},
        {"looping, one step over two loops", true, 2.2f, 1, 2},
        {"one-shot fires on its only pass", false, 0.1f, 30, 1},
    };
    for (const Case& c : cases) {
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->AddLayer("Base").stateMachine.AddState("Loop", HoldClip("L", {}, 1, c.loop).WithEvent(0.5f, "Ping"));
        GameObject* g = BuildHumanoid(world.scene(), c.what);
        auto* counter = g->AddComponent<EventCounter>();
        Animator* a = g->AddComponent<Animator>(ctrl);
        for (int i = 0; i < c.steps; ++i) a->Advance(c.step);
        EXPECT_EQ(counter->pings, c.pings) << c.what;
    }
}

TEST_F(StateMachineTest, StateCallbacksRunOnEnterAndExit) {
    TwoStates s;
    std::vector<std::string> log;
    // The callbacks belong to the controller's state, not to one animator, so they receive the
    // animator that triggered them. Both write to the same log, which keeps their order visible.
    s.wave->onStateEnter = [&](Animator& a, int layer) {
        log.push_back(fmt::format("enter {} {}", a.gameObject().name, layer));
    };
    s.wave->onStateExit = [&](Animator&, int) { log.push_back("exit"); };
    Animator* a = Make(s.controller);
    a->SetBool("Go", true);
    a->Advance(0.1f);
    EXPECT_EQ(log, std::vector<std::string>{"enter Character 0"}) << "entered when the fade starts";
    a->Advance(1.f);
    a->Play("Wave", 0, 0);  // a restart enters again
    // Finishing the fade adds no entry for Wave. The restart adds two, its exit and its new enter,
    // which takes the log from one to three.
    EXPECT_EQ(log.size(), 3u);
    a->SetBool("Go", false);
    a->Advance(0.1f);
    EXPECT_EQ(log.back(), "exit");
}

TEST_F(StateMachineTest, SwitchingControllersKeepsMatchingParameters) {
    TwoStates walking, riding;
    // Starting in Wave sets this controller apart from the first one, whose current state is Idle
    // at the moment of the switch.
    riding.controller->layer(0).stateMachine.SetDefaultState(*riding.wave);
    Animator* a = Make(walking.controller);
    a->SetFloat("Speed", 3);
    a->SetBool("Go", true);
    a->SetController(riding.controller);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 3);
    EXPECT_TRUE(a->GetBool("Go"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Wave"));
    // Carrying "Go" over matters in this step: if it had fallen back to false, Wave's IfNot
    // transition would leave for Idle at once and the arm would drop.
    a->Advance(0.1f);
    EXPECT_NEAR(ArmSwing(*a), 60, 0.05f);
}

}  // namespace
}  // namespace isles::testing
