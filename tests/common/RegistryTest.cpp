#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "common/Registry.h"
#include "support/TestWorld.h"

namespace isles {
namespace {

using testing::TestWorld;

struct Driven : ManualUpdatable {
    std::vector<std::string>* log = nullptr;
    std::function<void()> onUpdate;
    void ManualUpdate() override {
        log->push_back(gameObject().name);
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
};

struct Fixture {
    TestWorld world;
    std::vector<std::string> log;
    Registry<Driven> registry;

    Driven* Add(const std::string& name, Transform* parent = nullptr) {
        auto* d = world.scene().Create(name, parent)->AddComponent<Driven>();
        d->log = &log;
        registry.Add(d);
        return d;
    }
    std::vector<std::string> Walk(bool activeOnly) {
        log.clear();
        activeOnly ? registry.UpdateActive() : registry.UpdateAll();
        return log;
    }
};

using Names = std::vector<std::string>;

TEST(Registry, WalksFollowTheObjectsActivityAndDropTheDestroyed) {
    Fixture f;
    f.Add("active");
    f.Add("disabled")->SetEnabled(false);  // its object is active: still driven
    f.Add("hidden")->gameObject().SetActive(false);
    GameObject* group = f.world.scene().Create("group");
    f.Add("inHiddenGroup", &group->transform());
    group->SetActive(false);
    Driven* doomed = f.Add("doomed");
    f.Add("last");
    f.registry.Add(doomed);  // a second Add of a live object is ignored
    ASSERT_EQ(f.registry.size(), 6u);

    EXPECT_EQ(f.Walk(true), (Names{"active", "disabled", "doomed", "last"}));
    EXPECT_EQ(f.Walk(false), (Names{"active", "disabled", "hidden", "inHiddenGroup", "doomed", "last"}));

    f.world.scene().DestroyImmediate(&doomed->gameObject());
    // New objects take the freed slots; the old entry must not come back through them.
    for (int i = 0; i < 3; ++i) f.world.scene().Create("newcomer")->AddComponent<Driven>();
    EXPECT_EQ(f.Walk(true), (Names{"active", "disabled", "last"}));
    ASSERT_EQ(f.registry.size(), 5u);
    EXPECT_EQ(f.registry.entries()[4].ref->gameObject().name, "last");

    group->SetActive(true);
    EXPECT_EQ(f.Walk(true), (Names{"active", "disabled", "inHiddenGroup", "last"}));
}

TEST(Registry, EntriesAddedDuringAWalkAreWalkedInTheSamePass) {
    // With a destroyed entry ahead of the one that registers, the walk is moving entries down as
    // the list grows under it.
    for (bool deadAhead : {false, true}) {
        SCOPED_TRACE(deadAhead ? "dead entry ahead" : "all alive");
        Fixture f;
        Driven* dead = f.Add("dead");
        Driven* spawner = f.Add("spawner");
        f.Add("after");
        if (deadAhead) f.world.scene().DestroyImmediate(&dead->gameObject());
        spawner->onUpdate = [&f] {
            for (int i = 0; i < 20; ++i) f.Add("spawned" + std::to_string(i));  // enough to move the list
        };
        Names expected = deadAhead ? Names{"spawner", "after"} : Names{"dead", "spawner", "after"};
        for (int i = 0; i < 20; ++i) expected.push_back("spawned" + std::to_string(i));
        EXPECT_EQ(f.Walk(true), expected);
        EXPECT_EQ(f.registry.size(), expected.size());
        EXPECT_EQ(f.Walk(true), expected) << "the same order in the next frame";
    }
}

}  // namespace
}  // namespace isles
