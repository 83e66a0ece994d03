/*
 * Checks the clock, coroutines, singletons and input by running a TestWorld for a known number of
 * frames and comparing the state afterwards. Many expected values are plain sums: frames times
 * frame length gives the time that drives fixed steps, routine waits and axis ramps. The singleton
 * tests also reset Application, whose quitting state would otherwise reach later tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Singleton.h"
#include "engine/core/Debug.h"
#include "support/TestWorld.h"

namespace isles {
namespace {

struct StepCounter : Behaviour {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};

TEST(Time, FixedStepsCatchUpWithAtMostThreePerFrame) {
    struct Case {
        float frame;
        int frames;
        int expectedFixed;
    };
    // The fixed step is 0.02 s. Ten frames of 0.01 s hold 0.1 s, so 5 steps; sixty of 1/60 s hold
    // one second, so 50. A frame of 0.1 s would need 5 steps but gets at most 3, so four frames
    // give 12 and not 20.
    const Case cases[] = {{0.02f, 10, 10}, {0.01f, 10, 5}, {0.1f, 4, 12}, {1.f / 60.f, 60, 50}};
    for (const auto& c : cases) {
        testing::TestWorld w(c.frame);
        auto* s = w.scene().Create("s")->AddComponent<StepCounter>();
        w.Frames(c.frames);
        EXPECT_EQ(s->fixed, c.expectedFixed) << "frame " << c.frame;
    }
}

TEST(Time, TimeScaleZeroFreezesGameTimeAndFixedStepsButFramesGoOn) {
    testing::TestWorld w(0.02f);
    auto* s = w.scene().Create("s")->AddComponent<StepCounter>();
    w.Frames(5);
    Time::SetTimeScale(0);
    float frozen = Time::time();
    long long frame = Time::frameCount();
    w.Frames(10);
    EXPECT_EQ(Time::time(), frozen);
    EXPECT_EQ(s->fixed, 5);
    EXPECT_EQ(Time::frameCount(), frame + 10);
    EXPECT_GT(Time::unscaledTime(), frozen);
}

struct Sequencer : Behaviour {
    std::vector<std::string> log;
    bool flag = false;
    Routine Child() {
        log.push_back("child start");
        co_await NextFrame{};
        log.push_back("child end");
    }
    Routine Main() {
        log.push_back("start");
        co_await WaitForSeconds{0.5f};
        log.push_back("after 0.5s");
        co_await Child();
        log.push_back("after child");
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("flag");
    }
};

TEST(Routines, WaitOnGameTimeFramesConditionsAndNestedRoutines) {
    testing::TestWorld w(0.1f);
    auto* s = w.scene().Create("s")->AddComponent<Sequencer>();
    s->StartRoutine(s->Main());
    // StartRoutine runs the body at once up to its first wait, before any frame.
    EXPECT_EQ(s->log, (std::vector<std::string>{"start"}));
    w.Frames(4);
    EXPECT_EQ(s->log.size(), 1u);
    // Four frames make 0.4 s and the fifth reaches 0.5 s. In that same frame Main goes on into
    // Child, which runs up to its own wait.
    w.Frames(1);
    EXPECT_EQ(s->log, (std::vector<std::string>{"start", "after 0.5s", "child start"}));
    // Child wakes, finishes and hands back to Main within this one frame, so the last entry is
    // already Main's.
    w.Frames(1);
    EXPECT_EQ(s->log.back(), "after child");
    w.Frames(3);
    EXPECT_EQ(s->log.back(), "after child");
    s->flag = true;
    w.Frames(1);
    EXPECT_EQ(s->log.back(), "flag");
    EXPECT_EQ(w.engine().routines().count(), 0u);
}

TEST(Routines, EndWithTheirBehaviour) {
    testing::TestWorld w(0.1f);
    GameObject* go = w.scene().Create("s");
    auto* s = go->AddComponent<Sequencer>();
    s->StartRoutine(s->Main());
    EXPECT_EQ(w.engine().routines().count(), 1u);
    w.scene().Destroy(go);
    // The first wait lasts five frames, so after two the routine is gone because its behaviour was
    // destroyed, not because it finished.
    w.Frames(2);
    EXPECT_EQ(w.engine().routines().count(), 0u);
}

struct Service : Singleton<Service> {};

TEST(Singleton, FindsCreatesAndSurvivesSceneReloads) {
    Application::ResetForTests();
    testing::TestWorld w;
    ScopedLogCapture log;
    w.engine().RegisterScene(0, "a", [](Scene&) {});
    Service* created = Service::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->gameObject().name, "Service (Singleton)");
    EXPECT_TRUE(log.Contains("[Singleton] An instance of Service is needed in the scene, so 'Service (Singleton)' "
                             "was created with DontDestroyOnLoad."));
    w.engine().LoadSceneImmediate(0);
    EXPECT_EQ(Service::Instance(), created);

    // Destroying it (as a scene reload may) does not stop the accessor for the rest of the run.
    w.scene().DestroyImmediate(&created->gameObject());
    Service* again = Service::Instance();
    EXPECT_NE(again, nullptr);

    // Once Quit has been called the accessor returns null and logs instead of creating an object.
    // The reset at the end undoes this for tests that run later in the same process.
    Application::Quit();
    EXPECT_EQ(Service::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("[Singleton] Instance 'Service' already destroyed on application quit. Won't create "
                             "again - returning null."));
    Application::ResetForTests();
}

TEST(Singleton, UsesExistingAndComplainsAboutDuplicates) {
    Application::ResetForTests();
    struct Unique : Singleton<Unique> {};
    testing::TestWorld w;
    ScopedLogCapture log;
    w.scene().Create("first")->AddComponent<Unique>();
    EXPECT_EQ(Unique::Instance()->gameObject().name, "first");
    EXPECT_TRUE(log.Contains("[Singleton] Using instance already created: first"));
}

TEST(Input, KeyboardAxisRampsLikeAStickAndSnapsOnReverse) {
    testing::TestWorld w(0.1f);
    w.input().SetKey(Key::D, true);
    w.Frames(1);
    // The axis climbs 3 per second, so one 0.1 s frame gives 0.3; with the five frames that follow
    // it would reach 1.8, but it stops at 1. The raw axis jumps straight to 1.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);
    w.Frames(5);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.f);
    w.input().SetKey(Key::D, false);
    w.input().SetKey(Key::A, true);
    w.Frames(1);
    // Reversing drops the value to 0 before ramping the other way: 0 - 0.3 = -0.3. Without the
    // snap it would still be 1 - 0.3 = 0.7.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f);
    w.input().SetAxisOverride("Horizontal", 0.5f);
    w.Frames(1);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f);
}

TEST(Input, EdgesLastOneFrame) {
    testing::TestWorld w;
    w.input().SetKey(Key::Space, true);
    w.Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    w.Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetButton("Jump"));
    w.input().SetKey(Key::Space, false);
    w.Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_EQ(KeyFromName("left shift"), Key::LeftShift);
    EXPECT_EQ(KeyName(Key::F12), "F12");
}

TEST(Input, TapLastsOneFrameBeganThenEnded) {
    testing::TestWorld w;
    w.input().SetTouch(0, {100, 200}, TouchPhase::Began);
    // Both phases arrive before a frame has run. The end is kept for the following frame, or the
    // game would never see the touch begin.
    w.input().SetTouch(0, {100, 200}, TouchPhase::Ended);
    w.Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    w.Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    w.Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace isles

namespace isles {
namespace {

TEST(Input, DeviceInputPolledThisFrameReachesThisFramesUpdate) {
    struct Device : EngineSystem {
        bool press = false;
        void PollInput() override { Engine::Current().input().SetKey(Key::E, press); }
    };
    struct Reader : Behaviour {
        bool sawDown = false;
        void Update() override { sawDown = Input::GetKeyDown(Key::E); }
    };
    testing::TestWorld w;
    auto* device = w.engine().AddSystem(std::make_unique<Device>());
    auto* reader = w.scene().Create("r")->AddComponent<Reader>();
    // A frame with the key up comes first, so the press is a fresh edge in the next. Update sees
    // it in that frame because systems are polled before behaviours run; polled afterwards,
    // sawDown would still be false.
    w.Frames(1);
    device->press = true;
    w.Frames(1);
    EXPECT_TRUE(reader->sawDown);
}

}  // namespace
}  // namespace isles
