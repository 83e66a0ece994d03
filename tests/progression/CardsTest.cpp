// Card sets: counting each card once, unlocking their vehicle in any order, the unlock panel and
// its acknowledgement, and the hunt marker that only the hunted set drives.
#include <array>

#include <gtest/gtest.h>

#include "EconomyScene.h"
#include "progression/CardMove.h"

namespace isles::testing {
namespace {

TEST(CardSet, AnyOrderUnlocksTheVehicleAndClosingTheUnlockPanelAcknowledgesIt) {
    // Indices into TheCards. Each order runs in a scene of its own, so the counts start again from
    // zero.
    const std::array<std::array<int, 3>, 3> orders = {{{0, 1, 2}, {2, 0, 1}, {1, 2, 0}}};
    for (const auto& order : orders) {
        ChallengeScene s;
        VehiclePrice* price = Tag(s.world.scene(), *s.car, 17, 0, true);
        CardManager* set = CardSet(s.world.scene(), s.car, 17, {50, 1, 50});
        CardsShow* panel = PanelOf(s);
        s.world.Frames(1);
        EXPECT_FALSE(price->IsBought);
        for (int i = 0; i < 3; ++i) {
            Card* card = set->TheCards[order[i]].get();
            card->WasCollected();
            card->WasCollected();  // a second touch counts nothing
            panel->ShowHolder();
            // The count has gone up by one although the card was collected twice, so after card i
            // it must be i + 1.
            EXPECT_EQ(s.prefs.GetInt("17Cards"), i + 1);
            EXPECT_EQ(panel->TheMan.get(), set);
            s.world.Seconds(1.2f);
        }
        // Buying and showing are separate steps. This call marks the vehicle bought and raises
        // ShowUnlock; the panel itself appears only with the later call, once two more seconds
        // have passed.
        price->ManualUpdate();
        EXPECT_TRUE(price->IsBought) << "three cards unlock the vehicle";
        EXPECT_EQ(s.prefs.GetInt("17Bought"), 1);
        EXPECT_TRUE(price->ShowUnlock);
        EXPECT_FALSE(s.Shown(panel->UnlockVehicleShowUI)) << "the unlock panel waits for the cards to turn";
        s.world.Seconds(2);
        price->ManualUpdate();
        EXPECT_TRUE(s.Shown(panel->UnlockVehicleShowUI));
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(s.prefs.GetInt("Card" + std::to_string(k) + "CollectedVehicle17"), 1);
            EXPECT_TRUE(panel->BlockCards[k]->GetComponent<CardMove>()->ShouldMove);
        }
        // The same key carries the acknowledgement: 3 means all cards are found and the unlock is
        // still to be confirmed, 4 that its panel was closed. A value of 4 is therefore not a
        // fourth card.
        EXPECT_EQ(s.prefs.GetInt("17Cards"), 3);
        s.Press("CloseUnlock");
        EXPECT_EQ(s.prefs.GetInt("17Cards"), 4);
        EXPECT_FALSE(s.Shown(panel->UnlockVehicleShowUI));
    }
}

TEST(CardSet, FoundCardsStayFoundAfterARestart) {
    ChallengeScene s;
    // Written before the set is created, as a saved game would have it, so the set has to read it
    // when it starts.
    s.prefs.SetInt("Card1CollectedVehicle17", 1);
    CardManager* set = CardSet(s.world.scene(), s.car, 17, {50, 1, 50});
    s.world.Frames(1);
    EXPECT_TRUE(set->TheCards[0]->gameObject().activeSelf());
    EXPECT_FALSE(set->TheCards[1]->gameObject().activeSelf());
    // Cards 0 and 2 are left, and 2 is the index of the last one.
    EXPECT_EQ(set->LastActiveCard(), 2);
}

TEST(CardHunt, OnlyTheHuntedSetDrivesTheMarkerWhichFollowsItsCardsToTheEnd) {
    ChallengeScene s;
    Scene& sc = s.world.scene();
    GameObject* other = sc.Create("OtherVehicle");
    CardManager* hunted = CardSet(sc, s.car, 17, {100, 1, 0});
    CardManager* idle = CardSet(sc, other, 21, {-100, 1, 0});
    s.world.Frames(2);
    // Two sets are present but no vehicle is hunted yet, so the marker rests at the origin.
    EXPECT_FALSE(s.manager->CardHunt);
    EXPECT_EQ(s.manager->MapLocation, Vector3::zero());

    // Naming the vehicle is all it takes; the set that belongs to it picks this up within the next
    // frames.
    s.manager->HuntVehicleCards = s.car;
    s.world.Frames(2);
    EXPECT_TRUE(hunted->HuntMyCards);
    EXPECT_FALSE(idle->HuntMyCards);
    EXPECT_TRUE(s.manager->CardHunt);
    EXPECT_EQ(s.manager->MapLocation, (Vector3{120, 1, 0})) << "the marker is on the hunted set's last card";

    hunted->TheCards[2]->WasCollected();
    s.world.Frames(2);
    EXPECT_EQ(s.manager->MapLocation, (Vector3{110, 1, 0})) << "on to the next card";
    // Card 1 is still the last one left, so taking card 0 must not move the marker.
    hunted->TheCards[0]->WasCollected();
    s.world.Frames(2);
    EXPECT_EQ(s.manager->MapLocation, (Vector3{110, 1, 0}));
    hunted->TheCards[1]->WasCollected();
    s.world.Frames(2);
    EXPECT_FALSE(s.manager->CardHunt) << "the last card ends the hunt";
    // The hunted vehicle is cleared along with the flag; left in place, it would still name a set
    // that has no cards to point at.
    EXPECT_FALSE(s.manager->HuntVehicleCards);
    EXPECT_EQ(s.manager->MapLocation, Vector3::zero());
}

TEST(CardHunt, EnteringAWorldChallengeLeavesEveryonesCardKeys) {
    ChallengeScene s;
    // One key for vehicle 0 and one for the scene's own car, so a reset of either kind would show
    // up.
    s.prefs.SetInt("Card0CollectedVehicle0", 1);
    s.prefs.SetInt("Card0CollectedVehicle17", 1);
    s.StartRun();
    EXPECT_TRUE(s.manager->InChallenge);
    EXPECT_EQ(s.prefs.GetInt("Card0CollectedVehicle0"), 1);
    EXPECT_EQ(s.prefs.GetInt("Card0CollectedVehicle17"), 1);
}

}  // namespace
}  // namespace isles::testing
