// Running saved maps: challenge courses with their star times and map numbers, where the run
// starts, free-play culling, zombie-war clean-up, the extra map, and the rating panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CreativeScene.h"
#include "characters/CharacterSetup.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "creative/CreativeRunSetup.h"
#include "creative/FreePlayCreative.h"
#include "progression/CardManager.h"
#include "progression/Challenge.h"

namespace isles::testing {
namespace {

class CreativeRun : public ::testing::Test {
protected:
    CreativeRun() {
        // challenge is read from the manager after the set-up, not before, and merely points into
        // the scene held by s.
        SetUpCreativeRun(s.world.scene(), *s.man);
        challenge = s.man->CreativeChallenge.get();
        // Local maps are found by name and owner together, so the user must match the owner that
        // the local tests pass to Write.
        s.man->ActiveUserName = "Ann";
    }
    /// Writes a map file under a stem in the map folder.
    void Write(const std::string& name, const std::string& owner, int type, float time, const std::vector<MapObject>& objects) {
        // Files are written past the editor and its save checks, which lets a test use maps the
        // editor would refuse, such as a course without checkpoints.
        std::filesystem::create_directories(s.realm);
        std::ofstream(s.realm + MapFile::FileName(name, owner), std::ios::binary) << MapFile::Write(name, owner, type, time, objects);
    }
    static MapObject At(const std::string& id, Vector3 p) { return {id, p, {}}; }

    CreativeScene s;
    Challenge* challenge = nullptr;
};

TEST_F(CreativeRun, AChallengeMapBecomesACourseWithStarTimesFromItsTimeAndAStoredNumber) {
    Write("Course", "Ann", 0, 20, {At("CheckPoint", {0, 0, 30}), At("Block", {5, -3, 10}), At("CheckPoint", {0, 0, 60})});
    s.man->LoadedMap = "Course";
    s.man->RunLocalMap();
    ASSERT_TRUE(challenge->gameObject().activeSelf());
    // The three star times are the map's time, then that time plus 5 and plus 10.
    EXPECT_EQ(challenge->ChallengeTime, (std::array<float, 3>{20, 25, 30}));
    ASSERT_EQ(challenge->CheckPoints.size(), 2u);
    EXPECT_EQ(challenge->CheckPoints[1]->position(), (Vector3{0, 0, 60}));
    EXPECT_EQ(challenge->CreativeObjs.size(), 1u);
    EXPECT_EQ(challenge->StartPos->position(), (Vector3{0, 0, 30})) << "the start line moves to the first checkpoint";
    EXPECT_FLOAT_EQ(challenge->MinHeight, -20) << "the lowest block is below 0";
    EXPECT_EQ(challenge->NameChallenge, "Course");
    EXPECT_FALSE(s.game->IsCreative);
    // The number is kept in the preferences under the map's name; when none is stored, the run
    // picks one from 100 to 10000.
    const float stored = s.prefs.GetFloat("Course");
    EXPECT_GE(stored, 100);
    EXPECT_LE(stored, 10000);
    EXPECT_EQ(challenge->WhichChallenge, Mathf::RoundToInt(stored));

    const int first = challenge->WhichChallenge;
    s.man->RunLocalMap();
    // The earlier course is removed with a delay, so the count is read after it has passed. Two
    // runs that piled up would give four checkpoints.
    s.world.Seconds(2.1f);
    EXPECT_EQ(challenge->WhichChallenge, first) << "the second run reuses the number";
    EXPECT_EQ(s.prefs.GetFloat("Course"), stored);
    EXPECT_EQ(challenge->CheckPoints.size(), 2u) << "the first run's course is gone";
}

TEST_F(CreativeRun, AChallengeMapStartsThePlayerOnItsFirstCheckpointAmongItsShownSolidBlocks) {
    GameObject* car = s.world.scene().Create("Car");
    // Far from the course, so a car found at (0, 0, 30) was put there by the run.
    car->transform().SetPosition({200, 0, -200});
    car->AddComponent<Rigidbody>();
    car->AddComponent<BoxCollider>()->SetSize({2, 1.5f, 4});
    // The player sits in the car, so the run has to move the vehicle and the player with it.
    s.player->ForceEnterVehicle(*car);
    Write("Walls", "Ann", 0, 20, {At("CheckPoint", {0, 0, 30}), At("Block", {0, 0, 45}), At("CheckPoint", {0, 0, 60})});
    s.man->LoadedMap = "Walls";
    s.man->RunLocalMap();
    s.world.Frames(2);

    const Vector3 start = car->transform().position();
    EXPECT_NEAR(start.x, 0, 0.01f);
    EXPECT_NEAR(start.z, 30, 0.01f);
    // From z 30 the second checkpoint at z 60 lies straight along +z, so a forward z near 1 means
    // facing it.
    EXPECT_GT(car->transform().forward().z, 0.99f) << "the car faces the second checkpoint";
    EXPECT_LT(Vector3::Distance(s.player->transform().position(), start), 3.f);
    EXPECT_LT(Vector3::Distance(challenge->EnterChallengeObj->position(), start), 10.f) << "the run's prompt is offered at once";

    ASSERT_EQ(challenge->CreativeObjs.size(), 1u);
    GameObject& block = *challenge->CreativeObjs[0];
    EXPECT_TRUE(block.activeInHierarchy()) << "the map's blocks show before the run starts";
    const auto* look = block.GetComponentInChildren<MeshRenderer>();
    EXPECT_TRUE(look && look->isActiveAndEnabled());
    RaycastHit hit;
    // Starting at y 20 with a reach of 40, the ray could get down to y -20; the hit at y 4 is the
    // block's top.
    ASSERT_TRUE(Physics::Raycast({0, 20, 45}, Vector3::down(), hit, 40)) << "the block is solid";
    EXPECT_EQ(hit.collider->gameObject().GetComponentInParent<CreativeBlock>()->gameObject().name, block.name);
    EXPECT_NEAR(hit.point.y, 4, 0.01f);

    // Back in the editor the run's copy goes, leaving only the editor's own blocks.
    Ref<GameObject> runCopy = &block;
    // The run's copy is hidden at once and destroyed within the next 2.1 seconds, so both moments
    // are checked.
    s.man->BuildLocalMap();
    EXPECT_FALSE(runCopy->activeInHierarchy());
    s.world.Seconds(2.1f);
    EXPECT_FALSE(runCopy);
    EXPECT_EQ(s.man->SpawnedObjs.size(), 3u);
}

TEST_F(CreativeRun, AChallengeMapWithoutCheckpointsIsNotStarted) {
    Write("Empty", "Ann", 0, 20, {At("Block", {0, 0, 10})});
    s.man->LoadedMap = "Empty";
    s.man->RunLocalMap();
    EXPECT_FALSE(challenge->gameObject().activeSelf());
    EXPECT_TRUE(challenge->CheckPoints.empty());
}

TEST_F(CreativeRun, AMissingMapFilePlacesNothing) {
    s.man->LoadedMap = "Nowhere";
    s.man->RunLocalMap();
    EXPECT_FALSE(challenge->gameObject().activeSelf());
    s.man->DownloadMapName = "../Nowhere";
    s.man->RunDownloadedMap(false);
    EXPECT_FALSE(s.man->FreePlayHolder->activeSelf());
}

TEST_F(CreativeRun, FreePlayFromTheOnlineListShowsOnlyObjectsWithinTheObjectDistance) {
    Write("Park", "Bob", 3, 20, {At("Block", {0, 0, 100}), At("Block", {0, 0, 600})});
    // With a limit of 500 and the player at 0, the block at 100 is shown and the one at 600
    // hidden. From 650 the distances are 550 and 50, so they swap.
    s.prefs.SetFloat("ObjectDistance", 500);
    s.player->transform().SetPosition({0, 0, 0});
    s.man->LoadedMap = "Park";
    // The download name is map name and owner joined without a separator: Park and Bob give
    // ParkBob.
    s.man->DownloadMapName = "ParkBob";
    s.man->RunDownloadedMap(false);
    auto* free = s.man->FreePlayHolder->GetComponent<FreePlayCreative>();
    ASSERT_TRUE(s.man->FreePlayHolder->activeSelf());
    ASSERT_EQ(free->TheObjs.size(), 2u);
    EXPECT_TRUE(free->TheObjs[0]->activeSelf());
    EXPECT_FALSE(free->TheObjs[1]->activeSelf());
    EXPECT_FALSE(challenge->gameObject().activeSelf()) << "free play runs no challenge";

    s.player->transform().SetPosition({0, 0, 650});
    free->gameObject().GetComponent<FreePlayCreative>()->Optimisation();
    EXPECT_FALSE(free->TheObjs[0]->activeSelf());
    EXPECT_TRUE(free->TheObjs[1]->activeSelf());
}

TEST_F(CreativeRun, ZombieWarObjectsFromTheOnlineListGoWhenTheNextRunStarts) {
    Write("Horde", "Bob", 2, 20, {At("Block", {0, 0, 10}), At("Block", {0, 0, 20})});
    s.man->LoadedMap = "Horde";
    s.man->DownloadMapName = "HordeBob";
    s.man->RunDownloadedMap(false);
    ASSERT_EQ(s.man->ZombieWarObjs.size(), 2u);
    // The objects have no parent to be destroyed along with, so this list is how a later run
    // reaches them.
    Ref<GameObject> first = s.man->ZombieWarObjs[0];
    EXPECT_EQ(first->transform().parent(), nullptr) << "left at the world root";
    s.man->RunDownloadedMap(false);
    s.world.Frames(1);
    EXPECT_FALSE(first) << "the earlier run's objects are destroyed";
    EXPECT_EQ(s.man->ZombieWarObjs.size(), 2u) << "not piling up";
}

TEST_F(CreativeRun, AMapWithoutACourseStandsThePlayerOnItsStartBlock) {
    // The platform is first in the file, so the start has to be found by its id and not by its
    // place in the list.
    Write("Arena", "Bob", 2, 20, {At("Platform", {50, 0, 50}), At("StartPos", {50, 1, 50})});
    s.man->LoadedMap = "Arena";
    s.man->DownloadMapName = "ArenaBob";
    s.man->RunDownloadedMap(false);
    const Vector3 at = s.player->transform().position();
    EXPECT_NEAR(at.x, 50, 0.01f);
    EXPECT_NEAR(at.z, 50, 0.01f);
    EXPECT_NEAR(at.y, 1 + CharacterSetup::kRootHeight + 0.1f, 0.01f) << "feet on the platform the start block stands on";
}

TEST_F(CreativeRun, TheExtraMapNeedsAnOnlineEntry) {
    // With no online entry the call loads nothing. Despite its name it loads the map, as the
    // second call shows.
    s.man->UnLoadExtraMap();
    EXPECT_FALSE(s.man->IsExtraMapLoaded);
    Write("Park", "Bob", 3, 20, {At("Block", {0, 0, 10})});
    // Three parallel lists: index 0 of each describes the same entry, so they must be filled
    // together.
    s.man->DownloadedMapActualNames = {"Park"};
    s.man->DownloadedMapUserNames = {"Bob"};
    s.man->TheMapIds = {42};
    s.man->UnLoadExtraMap();
    EXPECT_TRUE(s.man->IsExtraMapLoaded);
    EXPECT_EQ(s.man->LoadedMap, "Park");
    EXPECT_EQ(s.man->ActiveMapId, 42);
    EXPECT_TRUE(s.man->FreePlayHolder->activeSelf());
}

TEST_F(CreativeRun, TheRatingPanelShowsAfterAnUnratedChallengeMapAndDuringFreePlayOnly) {
    GameObject* panel = s.world.scene().Create("RuntimeRate");
    s.man->RuntimeRate = panel;
    struct Case {
        int mapType;
        bool finishedCreative, rated, shown;
    };
    // A challenge map, type 0, has to be finished and unrated. Free play, type 3, has to be
    // unrated. Types 1 and 2 show nothing even when finished and unrated.
    const Case cases[] = {
        {0, true, false, true}, {0, true, true, false}, {0, false, false, false}, {3, false, false, true},
        {3, false, true, false}, {2, true, false, false}, {1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.mapType << " finished " << c.finishedCreative << " rated " << c.rated);
        s.man->LoadedMap = "Rated";
        s.man->MapType = c.mapType;
        s.prefs.SetInt("Rated", c.rated ? 1 : 0);
        // PrevChallenge pointing at the creative challenge is how the panel knows that such a run
        // was finished.
        s.game->PrevChallenge = c.finishedCreative ? challenge : nullptr;
        s.man->RuntimeRatePanel();
        EXPECT_EQ(panel->activeSelf(), c.shown);
    }
    s.man->LoadedMap.clear();
    s.man->MapType = 3;
    s.man->RuntimeRatePanel();
    EXPECT_FALSE(panel->activeSelf()) << "no map loaded";
}

TEST_F(CreativeRun, TheCompletionPanelOffersRatingForAnUnratedServerMap) {
    GameObject* rate = s.world.scene().Create("CreativeChallengeRate");
    rate->SetActive(false);
    s.game->CreativeChallengeRate = rate;
    s.game->PrevChallenge = challenge;
    s.man->LoadedMap = "Server";
    // The same call is made twice; the map id set in between is what marks a server map.
    s.game->ChallengeComplete(0, 12);
    EXPECT_FALSE(rate->activeSelf()) << "an own map is not rated";
    s.man->ActiveMapId = 5;
    s.game->ChallengeComplete(0, 12);
    EXPECT_TRUE(rate->activeSelf());
}

TEST_F(CreativeRun, EnteringAnAdventureMapResetsItsCards) {
    CardManager* cards = s.man->AdventureCards.get();
    cards->MapName = "Jungle";
    // The card keys end in the number stored under the map's name, so Jungle leads to 321 and 321
    // to Card1CollectedVehicle321.
    s.prefs.SetFloat("Jungle", 321);
    s.prefs.SetInt("Card1CollectedVehicle321", 1);
    challenge->WhichGameType = 1;
    challenge->gameObject().SetActive(true);
    s.game->TempChallenge = challenge;
    s.game->EnterChallenge();
    EXPECT_TRUE(s.game->InChallenge);
    EXPECT_EQ(s.prefs.GetInt("Card1CollectedVehicle321"), 0);
}

}  // namespace
}  // namespace isles::testing
