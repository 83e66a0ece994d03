/*
 * Loads a scene that is built in weighted steps and checks what can be seen from outside while it
 * is incomplete. RegisterSteppedScene takes a builder that adds steps and a final callback;
 * LoadSceneAsync then runs them over several frames beside the running scene and swaps the two at
 * the end. By default a frame runs one step, SetLoadStepBudget lets it run more, and
 * LoadSceneImmediate or LoadScene runs all of them together. Objects made by a step stay asleep
 * until the swap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "support/TestWorld.h"

namespace isles {
namespace {

using testing::TestWorld;

struct Waker : Behaviour {
    int updates = 0;
    bool awake = false;
    void Awake() override { awake = true; }
    void Update() override { ++updates; }
};

/// A scene of three weighted steps, each making one object with a Waker; the final step sees
/// which objects the scene holds then.
struct ThreeSteps {
    std::vector<std::string> seenAtFinal;
    /// What the build's own lookups found of its first part, by tag and by name.
    int partsFoundByBuild = 0;
    // The lambdas keep this and the scene by reference and run later, so a ThreeSteps must outlive
    // the load it is registered for.
    void Register(Engine& engine) {
        engine.RegisterSteppedScene(1, "built", [this](Scene& s, SceneBuildSteps& steps) {
            const float weights[] = {1, 2, 1};
            for (int k = 0; k < 3; ++k)
                steps.Add(weights[k], [this, &s, k] {
                    // The first part must be findable for the steps after it, though not from
                    // outside the build. Steps 1 and 2 each find it by tag and by name, which adds
                    // up to 2 * 2 = 4.
                    if (k > 0) partsFoundByBuild += (s.FindWithTag("First") != nullptr) + (s.Find("part0") != nullptr);
                    GameObject* part = s.Create("part" + std::to_string(k));
                    part->AddComponent<Waker>();
                    if (k == 0) part->tag = "First";
                });
            steps.Finally([this, &s] {
                for (auto& go : s.objects()) seenAtFinal.push_back(go->name);
            });
        });
    }
};

TEST(SteppedLoad, BuildsBesideTheRunningSceneOneStepAFrameThenSwaps) {
    TestWorld w;
    w.engine().RegisterScene(0, "before", [](Scene& s) { s.Create("old")->AddComponent<Waker>(); });
    ThreeSteps scene;
    scene.Register(w.engine());
    w.engine().LoadSceneImmediate(0);
    Waker* old = w.scene().Find("old")->GetComponent<Waker>();
    auto op = w.engine().LoadSceneAsync(1);
    std::vector<float> progress;
    for (int frame = 0; frame < 20 && !op->isDone; ++frame) {
        w.Frames(1);
        progress.push_back(op->progress);
        if (op->isDone) break;
        // Until the swap the scene before runs, and what is built so far stays asleep.
        ASSERT_NE(w.scene().Find("old"), nullptr);
        EXPECT_EQ(w.scene().name, "before");
        // Outside the build, its objects cannot be found yet.
        EXPECT_EQ(w.scene().FindWithTag("First"), nullptr);
        EXPECT_EQ(w.scene().Find("part0", true), nullptr);
        // Passing true includes inactive objects, so the count of one shows that the built parts
        // are hidden by the load itself and not by being inactive.
        EXPECT_EQ(w.scene().FindObjectsOfType<Waker>(true).size(), 1u);
        for (auto& go : w.scene().objects())
            if (auto* waker = go->GetComponent<Waker>(); waker && waker != old) EXPECT_FALSE(waker->awake) << go->name;
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_GT(old->updates, 0);
    // The bar moves with the weights: a quarter, three quarters, done.
    const std::vector<float> tail(progress.end() - 3, progress.end());
    // The weights 1, 2 and 1 sum to 4: after the first step 1 / 4, after the second 3 / 4, then 1.
    // Comparing just the last three values leaves room for earlier frames that ran no step.
    EXPECT_EQ(tail, (std::vector<float>{0.25f, 0.75f, 1.f}));
    EXPECT_EQ(w.scene().name, "built");
    EXPECT_EQ(w.scene().Find("old"), nullptr);
    EXPECT_EQ(scene.seenAtFinal, (std::vector<std::string>{"part0", "part1", "part2"}));
    EXPECT_EQ(scene.partsFoundByBuild, 4);
    EXPECT_NE(w.scene().FindWithTag("First"), nullptr);
    w.Frames(1);
    for (int k = 0; k < 3; ++k) {
        Waker* waker = w.scene().Find("part" + std::to_string(k))->GetComponent<Waker>();
        EXPECT_TRUE(waker->awake);
        EXPECT_EQ(waker->updates, 1);
    }
}

TEST(SteppedLoad, ImmediateAndQueuedLoadsBuildTheWholeSceneAtOnce) {
    for (const bool immediate : {true, false}) {
        TestWorld w;
        ThreeSteps scene;
        scene.Register(w.engine());
        if (immediate) {
            ASSERT_TRUE(w.engine().LoadSceneImmediate(1));
        } else {
            ASSERT_TRUE(w.engine().LoadScene(1));
            w.Frames(1);
        }
        EXPECT_EQ(w.scene().name, "built");
        EXPECT_EQ(scene.seenAtFinal, (std::vector<std::string>{"part0", "part1", "part2"}));
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(w.scene().Find("part" + std::to_string(k))->GetComponent<Waker>()->awake);
    }
}

TEST(SteppedLoad, AFrameBudgetRunsStepsUntilItIsSpent) {
    TestWorld w;
    ThreeSteps scene;
    scene.Register(w.engine());
    // Large enough for all three steps to fit in one frame; without it the load would spread them
    // over several.
    w.engine().SetLoadStepBudget(60);
    auto op = w.engine().LoadSceneAsync(1);
    w.Frames(1);
    EXPECT_FALSE(op->isDone) << "the frame of the request still shows the scene before";
    w.Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(w.scene().name, "built");
}

TEST(SteppedLoad, EngineTornDownMidBuildWakesNothing) {
    int awoken = 0;
    {
        TestWorld w;
        w.engine().RegisterSteppedScene(1, "built", [&awoken](Scene& s, SceneBuildSteps& steps) {
            struct Counting : Behaviour {
                int* count = nullptr;
                void Start() override { ++*count; }
            };
            for (int k = 0; k < 4; ++k) steps.Add(1, [&s, &awoken] { s.Create("part")->AddComponent<Counting>()->count = &awoken; });
        });
        w.engine().LoadSceneAsync(1);
        // At one step a frame, three frames cannot finish four steps, so the world is torn down
        // with the build incomplete. awoken lives outside the block because the parts point at it.
        w.Frames(3);
    }
    EXPECT_EQ(awoken, 0);
}

}  // namespace
}  // namespace isles
