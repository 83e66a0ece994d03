/*
 * Checks which objects the distance scheduler switches on and off, and the separate group
 * switching of EnvOptimisation. The scheduler tests place objects at chosen x positions, put them
 * in the scheduler's lists, force a pass and read the active flags. Distances count from the
 * player near the origin unless the showroom is open. Objects usually start in the opposite state
 * to the expected one, so an untouched object fails the check. Exceptions for cards, cargo,
 * challenges and shops are tested far outside the normal range.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/DistanceOptimisation.h"
#include "core/EnvOptimisation.h"
#include "common/PrefsKeys.h"
#include "core/Rotate.h"
#include "engine/core/Debug.h"

namespace isles {
namespace {

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.Build();
        GameObject* o = s.Object("Optimizer", {});
        o->tag = "Optimizer";
        opt = o->AddComponent<Optimisation>();
        // The manager drives the scheduler during its own frame, so without this link no pass
        // would run.
        s.manager->TheOpt = opt;
    }
    // Adds a vehicle to the scheduler's list. A priced value of 0 or more also hangs a child with
    // a VehiclePrice on it, which links the vehicle to its card and purchase keys; -1 leaves only
    // the distance rule.
    GameObject* Vehicle(float x, bool active, int priced = -1, int maxCards = 4) {
        GameObject* v = s.Object("Vehicle", {x, 0, 0}, active);
        if (priced >= 0) {
            GameObject* tag = s.world.scene().Create("Price", &v->transform());
            auto* p = tag->AddComponent<VehiclePrice>();
            p->WhichVehicle = priced;
            p->MaxCards = maxCards;
        }
        opt->Vehicles.push_back(v);
        return v;
    }
    /// One scheduler pass.
    void Pass() {
        // Zero makes a pass due in the very next frame instead of after the scheduler's interval.
        opt->timestamp = 0;
        s.world.Frames(1);
    }
    testing::CoreScene s;
    Optimisation* opt = nullptr;
};

// Both comparisons are strict: 299 switches on, 301 switches off, and exactly 300 changes nothing,
// so each of the two vehicles there keeps the state it started with.
TEST_F(SchedulerTest, VehiclesSwitchAroundMinDistAndKeepTheirStateAtIt) {
    GameObject* nearOff = Vehicle(299, false);
    GameObject* farOn = Vehicle(301, true);
    GameObject* atOn = Vehicle(300, true);
    GameObject* atOff = Vehicle(300, false);
    Pass();
    EXPECT_TRUE(nearOff->activeSelf());
    EXPECT_FALSE(farOn->activeSelf());
    EXPECT_TRUE(atOn->activeSelf());
    EXPECT_FALSE(atOff->activeSelf());
}

// At 5000 m only a card rule can keep a vehicle on. Three cards do so whether it is bought or not;
// MaxCards does so only while it is unbought. The count of 3 is matched exactly, as 4 cards on a
// bought vehicle leave it off.
TEST_F(SchedulerTest, CardRulesKeepUnlockableVehiclesOnAnywhere) {
    struct Case {
        int cards, bought, maxCards;
        bool on;
    };
    const Case cases[] = {
        {3, 0, 4, true},   // exactly 3 cards
        {3, 1, 4, true},   // 3 cards, bought or not
        {4, 0, 4, true},   // MaxCards reached and not bought
        {4, 1, 4, false},  // bought with 4: distance rule only
        {2, 0, 4, false},
    };
    std::vector<GameObject*> vehicles;
    for (int i = 0; i < 5; ++i) {
        const Case& c = cases[i];
        // Each case has its own vehicle number, 10 to 14, so one case's keys do not affect
        // another.
        Prefs::SetInt(PrefsKeys::VehicleCards(10 + i), c.cards);
        Prefs::SetInt(PrefsKeys::VehicleBought(10 + i), c.bought);
        vehicles.push_back(Vehicle(5000, true, 10 + i, c.maxCards));
    }
    Pass();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(vehicles[i]->activeSelf(), cases[i].on) << "case " << i;
}

// A keep-on decision must be taken afresh per object. Plain vehicles at 5000 m stand after the
// trailer and after the unlockable one, and would stay on if the flag were carried over.
TEST_F(SchedulerTest, TheOverrideOfOneVehicleDoesNotLeakIntoTheNext) {
    Prefs::SetInt(PrefsKeys::VehicleCards(7), 3);
    GameObject* trailer = s.Object("Trailer", {4000, 0, 0});
    auto* t = trailer->AddComponent<Trailer>();
    auto* job = s.Object("Jobs", {})->AddComponent<Shipment>();
    job->ActiveCargo = trailer;
    t->ShipManager = job;
    t->TargetVehicle = s.Object("Truck", {});
    opt->TheTrailers.push_back(trailer);
    GameObject* afterTrailer = Vehicle(5000, true);
    GameObject* unlockable = Vehicle(5000, true, 7);
    GameObject* afterUnlockable = Vehicle(5000, true);
    Pass();
    EXPECT_TRUE(trailer->activeSelf()) << "the active cargo of a job stays on";
    EXPECT_FALSE(afterTrailer->activeSelf());
    EXPECT_TRUE(unlockable->activeSelf());
    EXPECT_FALSE(afterUnlockable->activeSelf());
}

// With the shop open, distances count from the preview at x = 10000: 10100 is 100 m away and on,
// 50 is 9950 m away and off. Closing the shop reverses both.
TEST_F(SchedulerTest, TheShowroomMovesTheReferencePointToThePreviewVehicle) {
    auto* shop = s.manager->gameObject().AddComponent<VehicleShop>();
    opt->TheShop = shop;
    GameObject* preview = s.Object("Preview", {10000, 0, 0});
    shop->TheVehicles = {preview};
    GameObject* nearPreview = Vehicle(10100, false);
    GameObject* nearPlayer = Vehicle(50, true);
    shop->IsShop = true;
    Pass();
    EXPECT_TRUE(nearPreview->activeSelf());
    EXPECT_FALSE(nearPlayer->activeSelf());
    shop->IsShop = false;
    Pass();
    EXPECT_FALSE(nearPreview->activeSelf());
    EXPECT_TRUE(nearPlayer->activeSelf());
}

TEST_F(SchedulerTest, BoostsUseAFixed300mAndChallengesTheirEntryMarker) {
    // Set well below 299 to prove that boosts ignore MinDist.
    opt->MinDist = 50;
    GameObject* nearBoost = s.Object("Boost", {299, 0, 0}, false);
    GameObject* farBoost = s.Object("Boost", {301, 0, 0});
    opt->TheBoost = {nearBoost, farBoost};
    auto challenge = [&](float markerX, bool running) {
        // The challenge objects all sit at the origin, so only the marker's distance can tell them
        // apart: 99 is on, 101 off. A running challenge stays on even with its marker at 5000.
        GameObject* go = s.Object("Challenge", {0, 0, 0});
        auto* c = go->AddComponent<Challenge>();
        c->EnterChallengeHolder = s.Object("Entry", {markerX, 0, 0});
        c->IsActiveChallenge = running;
        opt->TheChallenges.push_back(c);
        return go;
    };
    GameObject* idleNear = challenge(99, false);
    GameObject* idleFar = challenge(101, false);
    GameObject* runningFar = challenge(5000, true);
    Pass();
    EXPECT_TRUE(nearBoost->activeSelf());
    EXPECT_FALSE(farBoost->activeSelf());
    EXPECT_TRUE(idleNear->activeSelf());
    EXPECT_FALSE(idleFar->activeSelf());
    EXPECT_TRUE(runningFar->activeSelf());
}

TEST_F(SchedulerTest, CoinGroupsSwapToTheirStandByDisplayBeyond200m) {
    auto group = [&](float x) {
        Scene& scene = s.world.scene();
        // The group adds itself to the scheduler's list on start-up, so IsCoins and both children
        // have to be set before the scope closes.
        Scene::ConstructionScope scope(scene);
        GameObject* g = s.Object("CoinGroup", {x, 0, 0});
        auto* d = g->AddComponent<DistanceOptimisation>();
        d->IsCoins = true;
        d->MinDist = 20;  // not used by coin groups
        d->TheCoins = scene.Create("Coins", &g->transform());
        d->CoinShow = scene.Create("Show", &g->transform());
        d->CoinShow->AddComponent<Rotate>();
        return d;
    };
    DistanceOptimisation* nearGroup = group(199);
    DistanceOptimisation* farGroup = group(201);
    ASSERT_EQ(opt->TheCoins.size(), 2u) << "coin groups add themselves";
    Pass();
    EXPECT_TRUE(nearGroup->TheCoins->activeSelf());
    EXPECT_FALSE(nearGroup->CoinShow->activeSelf());
    EXPECT_FALSE(farGroup->TheCoins->activeSelf());
    EXPECT_TRUE(farGroup->CoinShow->activeSelf());
    EXPECT_FALSE(farGroup->CoinShow->GetComponent<Rotate>()->enabled());

    s.world.scene().Destroy(&nearGroup->gameObject());
    // The first pass still sees the group, which dies at the end of that frame; the second drops
    // the dead entry.
    Pass();
    Pass();
    EXPECT_EQ(opt->TheCoins.size(), 1u);
}

// GeneralAutos is rebuilt when its size differs from the fixed plus dynamic shops, and a rebuild
// logs ShouldAdd. 1 + 2 = 3 entries cause one rebuild, and the next pass finds 3 = 3. Once a
// dynamic shop dies, 1 + 1 = 2 differs from 3 and a second rebuild follows.
TEST_F(SchedulerTest, ShopListsMergeOverLiveEntriesOnly) {
    auto shop = [&](const char* name) {
        GameObject* go = s.Object(name, {9000, 0, 0}, false);
        go->AddComponent<AutoShop>();
        return go;
    };
    opt->Autos = {shop("Fixed")};
    GameObject* dyn1 = shop("Dynamic1");
    opt->DynamicAutos = {dyn1, shop("Dynamic2")};
    ScopedLogCapture cap;
    Pass();
    EXPECT_EQ(opt->GeneralAutos.size(), 3u);
    EXPECT_EQ(cap.Count("ShouldAdd"), 1);
    Pass();
    EXPECT_TRUE(dyn1->activeSelf()) << "shops are always on";
    EXPECT_EQ(cap.Count("ShouldAdd"), 1) << "equal counts: no rebuild";

    s.world.scene().Destroy(dyn1);
    s.world.Frames(1);
    Pass();
    EXPECT_EQ(opt->DynamicAutos.size(), 1u);
    EXPECT_EQ(opt->GeneralAutos.size(), 2u);
    EXPECT_EQ(cap.Count("ShouldAdd"), 2);
}

TEST(EnvOptimisation, GroupsFollowTheObjectDistanceSetting) {
    testing::CoreScene s;
    s.Build();
    GameObject* nearGroup = s.Object("Near", {10, 0, 0});
    GameObject* farGroup = s.Object("Far", {600, 0, 0}, false);
    auto* env = s.Object("Env", {})->AddComponent<EnvOptimisation>();
    env->TheGroups = {nearGroup, farGroup};
    s.world.Frames(1);
    EXPECT_FALSE(nearGroup->activeSelf()) << "an unset object distance switches everything off";
    Prefs::SetFloat(std::string(PrefsKeys::ObjectDistance), 600);
    // The setting is read again only at intervals, so the test waits 3.1 s for the next check.
    s.world.Seconds(3.1f);
    EXPECT_TRUE(nearGroup->activeSelf());
    EXPECT_TRUE(farGroup->activeSelf()) << "at exactly the distance a group is on";
}

}  // namespace
}  // namespace isles
