/*
 * Loads the game world through the loading scene and compares it with the same world loaded in one
 * call, then checks that its props settle and wake. While loading, the test reads the progress
 * once a frame until the scene's name changes. Outline turns each finished scene into text, so the
 * two can be compared object by object. Both loads take the same settings from Options and differ
 * only in their path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/LoadScene.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"
#include "world/scenes/WorldScenes.h"

namespace isles {
namespace {

/// Each object's name, parent and position, in creation order.
std::vector<std::string> Outline(const Scene& scene) {
    // Creation order is part of the result, so the same objects built in another order count as a
    // difference. Positions are printed to six decimals; smaller differences can vanish.
    std::vector<std::string> out;
    for (const auto& go : scene.objects()) {
        const Transform* parent = go->transform().parent();
        const Vector3 p = go->transform().position();
        out.push_back(go->name + " < " + (parent ? parent->gameObject().name : "") + " @ " + std::to_string(p.x) + "," +
                      std::to_string(p.y) + "," + std::to_string(p.z));
    }
    return out;
}

WorldOptions Options() {
    WorldOptions options;
    options.navCacheFolder = (std::filesystem::temp_directory_path() / "isles-stepped-load-test-navmesh").string();
    return options;
}

void AddSystems(testing::TestWorld& w) {
    w.engine().AddSystem(std::make_unique<PhysicsWorld>());
    w.engine().AddSystem(std::make_unique<NavigationSystem>());
}

TEST(SteppedWorldLoad, TheBarFollowsTheBuildAndTheWorldIsTheOneBuiltInOneGo) {
    // Lives outside the block because the text must outlast the stepped engine, which is gone
    // before the direct one is made.
    std::vector<std::string> steppedWorld;
    {
        testing::TestWorld stepped;
        AddSystems(stepped);
        RegisterWorldScenes(stepped.engine(), Options());
        ASSERT_TRUE(stepped.engine().LoadSceneImmediate(0));
        LoadScene* loader = stepped.scene().FindObjectOfType<LoadScene>();
        ASSERT_NE(loader, nullptr);
        stepped.Seconds(LoadScene::kStartDelay);
        // Frame by frame until the islands arrive: the read-out and the bar show each step.
        std::vector<float> shown;
        // The scene's name is tested before each reading because the loader belongs to the loading
        // scene and must not be used once the game scene has replaced it.
        for (int i = 0; i < 60 && stepped.scene().name == "loading"; ++i) {
            const float progress = loader->TheProgress;
            // The read-out is rounded, not cut off: a progress of 0.456 must read "46%".
            EXPECT_EQ(loader->ProgressText->text, std::to_string(static_cast<int>(std::nearbyint(progress * 100))) + "%");
            EXPECT_FLOAT_EQ(loader->ProgressBar->fillAmount, progress);
            // Unchanged readings are skipped, so the list counts steps of the bar, not frames.
            if (shown.empty() || shown.back() != progress) shown.push_back(progress);
            stepped.Frames(1);
        }
        ASSERT_EQ(stepped.scene().name, "game");
        ASSERT_GE(shown.size(), 5u) << "the bar moves in several steps";
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        int partial = 0;
        // Each reading strictly between the limits adds one, so a bar that jumps from empty to
        // full fails.
        for (float p : shown) partial += p > 0.05f && p < 0.95f;
        EXPECT_GE(partial, 3);
        steppedWorld = Outline(stepped.scene());
    }
    // One engine at a time: the game's single-instance components are per process.
    testing::TestWorld direct;
    AddSystems(direct);
    RegisterWorldScenes(direct.engine(), Options());
    ASSERT_TRUE(direct.engine().LoadSceneImmediate(1));
    const std::vector<std::string> directWorld = Outline(direct.scene());
    // Equal sizes come first, so the loop can index both lists.
    ASSERT_EQ(steppedWorld.size(), directWorld.size());
    for (size_t i = 0; i < directWorld.size(); ++i) ASSERT_EQ(steppedWorld[i], directWorld[i]) << "object " << i;
}

TEST(SteppedWorldLoad, PropsComeToRestAsleepAndWakeWhenPushed) {
    testing::TestWorld w;
    AddSystems(w);
    WorldOptions options = Options();
    options.buildNavMesh = false;
    BuildGameScene(w.scene(), options);
    w.Seconds(8);
    GameObject* props = w.scene().Find("Props", true);
    ASSERT_NE(props, nullptr);
    std::vector<Rigidbody*> bodies;
    // Only active direct children with a body are taken; the rest have no sleep to check.
    for (Transform* p : props->transform().children())
        if (auto* rb = p->gameObject().GetComponent<Rigidbody>(); rb && p->gameObject().activeInHierarchy()) bodies.push_back(rb);
    ASSERT_GE(bodies.size(), 10u);
    for (Rigidbody* rb : bodies) EXPECT_TRUE(rb->IsSleeping()) << rb->gameObject().name;
    Rigidbody* pushed = bodies.front();
    pushed->AddForce({0, 3, 0}, ForceMode::VelocityChange);
    w.Frames(2);
    EXPECT_FALSE(pushed->IsSleeping());
    // Asking for 1 out of the 3 given leaves room for what gravity takes back in two frames.
    EXPECT_GT(pushed->velocity.y, 1);
}

}  // namespace
}  // namespace isles
