// The pieces around a run: the details board and its lettering, the adventure card reset, and
// the world's courses.
#include <gtest/gtest.h>

#include "ChallengeScene.h"
#include "core/Optimisation.h"
#include "engine/core/Format.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "progression/CardManager.h"
#include "progression/ChallengeDetails.h"
#include "world/scenes/WorldScenes.h"

namespace isles::testing {
namespace {

// A details board beside the challenge, its lettered part 4 m out.
ChallengeDetails* AddDetailsBoard(ChallengeScene& s) {
    Scene& sc = s.world.scene();
    // The holder hangs under the challenge and the switchable part under the holder, so hiding
    // Details leaves the holder and its component active.
    GameObject* holder = sc.Create("DetailsBoard", &s.challenge->transform());
    auto* details = holder->AddComponent<ChallengeDetails>();
    details->Details = sc.Create("Details", &holder->transform());
    details->Details->transform().SetPosition({4, 1, 0});
    return details;
}

TEST(ChallengeDetailsBoard, ShowsTimesRewardsAndEarnedStarsToAPlayerClose) {
    ChallengeScene s;
    Scene& sc = s.world.scene();
    ChallengeDetails* details = AddDetailsBoard(s);
    for (int k = 0; k < 3; ++k) {
        details->ChallengeDone[k] = sc.Create("Done", &details->Details->transform());
        details->TimeDetails[k] = sc.Create("Time")->AddComponent<Text>();
        details->PriceDetails[k] = sc.Create("Price")->AddComponent<Text>();
    }
    s.challenge->Reward[0] = 1500;
    // Two tiers are recorded as earned, but "7Challenge", which marks the course as completed, is
    // not set yet. The stars must wait for both.
    s.prefs.SetInt("7ChallengeDone1", 1);
    s.prefs.SetInt("7ChallengeDone2", 1);
    s.player->transform().SetPosition({40, 0.1f, 0});
    s.world.Frames(2);
    EXPECT_FALSE(details->Details->activeSelf()) << "far from the board";
    // The texts are filled in even while the board is hidden by distance, so they are right as
    // soon as it appears.
    EXPECT_EQ(details->TimeDetails[1]->text, "15 S");
    EXPECT_EQ(details->PriceDetails[0]->text, "1,500");
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(details->ChallengeDone[k]->activeSelf()) << "not completed yet";

    s.prefs.SetInt("7Challenge", 1);
    s.player->transform().SetPosition({4, 0.1f, 2});
    s.world.Frames(2);
    EXPECT_TRUE(details->Details->activeSelf());
    // Tier 0 has no key of its own, so completing the course alone does not light its star.
    EXPECT_FALSE(details->ChallengeDone[0]->activeSelf());
    EXPECT_TRUE(details->ChallengeDone[1]->activeSelf());
    EXPECT_TRUE(details->ChallengeDone[2]->activeSelf());
}

TEST(ChallengeDetailsBoard, LettersTheCourseOnItsFaceAndRepaintsOnlyWhenItChanges) {
    ChallengeScene s;
    Scene& sc = s.world.scene();
    ChallengeDetails* details = AddDetailsBoard(s);
    GameObject* face = sc.Create("Face", &details->Details->transform());
    details->Face = face->AddComponent<MeshRenderer>(MeshFactory::Plane({3, 2}), std::make_shared<Material>());
    s.challenge->CourseName = "Harbour Run";
    s.challenge->Reward = {1500, 750, 300};
    // The player stands 2 m from the board, so it is shown while its face is examined.
    s.player->transform().SetPosition({4, 0.1f, 2});
    s.world.Frames(2);

    const std::vector<std::string>& lines = details->faceLines();
    // The name, then one line for each tier, from three stars down to one. Line i + 1 belongs to
    // tier i.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Harbour Run");
    EXPECT_EQ(lines[1], "★★★  " + Format::G7(s.challenge->ChallengeTime[0]) + " S  +1,500");
    EXPECT_EQ(lines[3], "★  " + Format::G7(s.challenge->ChallengeTime[2]) + " S  +300");
    const std::shared_ptr<const OverlayTexture> picture = details->Face->sharedMaterial->image;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 384) << "3 m at 128 pixels a metre";
    // The plane is 3 by 2 m, and 2 m at 128 pixels a metre makes 256.
    EXPECT_EQ(picture->height, 256);
    // The version rises when the picture is painted, so comparing it with this value tells whether
    // a repaint took place.
    const uint64_t painted = picture->version;
    s.world.Frames(5);
    EXPECT_EQ(picture->version, painted) << "an unchanged board is not repainted each frame";

    // Both keys are written before the next frame, so one frame has to notice the change and
    // repaint.
    s.prefs.SetInt("7Challenge", 1);
    s.prefs.SetInt("7ChallengeDone2", 1);
    s.world.Frames(1);
    EXPECT_GT(picture->version, painted) << "an earned star is painted gold";
}

TEST(AdventureCards, ResetStartsTheNamedMapsCardsAndNothingWithoutAMap) {
    ScopedPrefs prefs;
    TestWorld w;
    auto* set = w.scene().Create("Cards")->AddComponent<CardManager>();
    for (auto& c : set->TheCards) {
        c = w.scene().Create("Card")->AddComponent<Card>();
        c->Collected = true;
    }
    // A value other than zero, so that a reset that does run can be told from one that returns
    // early: without a map name it stays 2, later it drops to 0.
    set->WhichPoint = 2;
    prefs.store.SetInt("Card0CollectedVehicle0", 1);
    set->ResetPr();
    EXPECT_EQ(prefs.store.GetInt("Card0CollectedVehicle0"), 1) << "vehicle 0's cards are left alone";
    EXPECT_EQ(set->WhichPoint, 2);

    set->MapName = "Jungle Run";
    // The map's key is its name without spaces. The stored number is rounded, halves to the even
    // side, and serves as the vehicle number in the card keys: 1234.5 becomes 1234, hence
    // "Card2CollectedVehicle1234", while 1235.5 would give 1236.
    prefs.store.SetFloat("JungleRun", 1234.5f);
    prefs.store.SetInt("Card2CollectedVehicle1234", 1);
    set->ResetPr();
    EXPECT_EQ(set->GetInt(), 1234) << "ties go to even";
    EXPECT_EQ(prefs.store.GetInt("Card2CollectedVehicle1234"), 0);
    EXPECT_EQ(set->WhichPoint, 0);
    // The cards take on the new number too, so that what they record next goes under this map's
    // keys.
    for (auto& c : set->TheCards) {
        EXPECT_FALSE(c->Collected);
        EXPECT_EQ(c->WhichVehicle, 1234);
    }
}

TEST(ChallengeRun, EnteringAWorldChallengeLeavesEveryCardKeyAlone) {
    ChallengeScene s;
    s.prefs.SetInt("Card0CollectedVehicle0", 1);
    s.StartRun();
    EXPECT_EQ(s.prefs.GetInt("Card0CollectedVehicle0"), 1);
}

TEST(WorldCourses, EveryCourseIsARealChallengeWithAscendingStarTimes) {
    ScopedPrefs prefs;
    TestWorld w;
    w.engine().AddSystem(std::make_unique<PhysicsWorld>());
    WorldOptions options;
    // None of the checks below look at navigation.
    options.buildNavMesh = false;
    const WorldBuildStats stats = BuildGameScene(w.scene(), options);
    w.Frames(1);
    std::vector<Challenge*> all = w.scene().FindObjectsOfType<Challenge>(true);
    // The creative challenge that saved maps run on is not a world course.
    std::erase_if(all, [](const Challenge* c) { return c->IsCreativeChallenge; });
    ASSERT_EQ(all.size(), stats.courses);
    // With no courses at all the loop below would pass without checking anything.
    ASSERT_GT(all.size(), 0u);
    const Optimisation* opt = Optimisation::Find();
    ASSERT_NE(opt, nullptr);
    EXPECT_EQ(opt->TheChallenges.size(), all.size()) << "the scheduler switches every course";
    for (const Challenge* c : all) {
        // Puts the course's name into the failure message, since the checks are the same for all
        // of them.
        SCOPED_TRACE(c->gameObject().name);
        EXPECT_GT(c->ChallengeTime[0], 0);
        // Index 0 is the three-star time and the hardest. A finish earns every tier whose time it
        // does not exceed, so two equal times would make their tiers impossible to tell apart.
        EXPECT_LT(c->ChallengeTime[0], c->ChallengeTime[1]);
        EXPECT_LT(c->ChallengeTime[1], c->ChallengeTime[2]);
        // The markers show a current and a next checkpoint, which takes at least two.
        EXPECT_GE(c->CheckPoints.size(), 2u);
        // A run places the car, moves the markers and lights the fireworks through these
        // references, so none may be left empty.
        EXPECT_TRUE(c->EnterChallengeObj && c->StartPos && c->FirstPos && c->SecondPos && c->LastPos && c->Fireworks);
        EXPECT_FALSE(c->ChallengeHolder->activeSelf()) << "the course shows only during a run";
        EXPECT_GT(c->WhichChallenge, 0);
    }
}

}  // namespace
}  // namespace isles::testing
