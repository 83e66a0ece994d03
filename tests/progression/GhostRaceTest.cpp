// Racing the ghost on a small course: the first finished run becomes the ghost, only a faster
// one replaces it, the splits at each checkpoint and the finish, the see-through copy, the
// settings toggle and the author ghost of a creative map.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "ChallengeScene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "progression/ghost/GhostFile.h"

namespace isles::testing {
namespace {

// Reads the file from disk on each call, so the tests see what was really saved and not what
// GhostRace holds in memory. Empty when the course has no ghost of that owner.
std::optional<GhostRun> Stored(ChallengeScene& s, GhostOwner owner = GhostOwner::Own) {
    return GhostFile::Load(s.ghosts->Folder, GhostRace::CourseKey(*s.challenge), owner);
}

// Runs the course, idling the given frames before each checkpoint; leaves the panel open.
void RunCourse(ChallengeScene& s, int idleFrames) {
    s.StartRun();
    for (int i = 0; i < 3; ++i) {
        // Idling is what sets the finish time: 40 frames are 0.8 s before each checkpoint, about
        // 2.4 s over the course.
        s.world.Frames(idleFrames);
        s.Reach(i);
    }
    // Reach stops once the last checkpoint is counted; the run itself ends in the frame after.
    s.world.Frames(1);
}

void Close(ChallengeScene& s) {
    s.Press("CloseChallengeFinished");
    s.world.Frames(2);
}

// A ghost that reaches the checkpoints at 1, 2 and 3 s and finishes at 3.5 s, driving along +z.
GhostRun KnownGhost(const std::string& key) {
    GhostRun g;
    g.courseKey = key;
    g.vehicleKind = "Car";
    g.sampleInterval = 0.5f;
    g.checkpointTimes = {1, 2, 3};
    g.finishTime = 3.5f;
    // Eight samples half a second apart and 10 m further each time: from z = 20, the start line,
    // to z = 90 at 3.5 s, a steady 20 m/s. The ghost is therefore at z = 40, 60 and 80 at 1, 2 and
    // 3 s, where the course has its checkpoints.
    for (int i = 0; i <= 7; ++i) g.samples.push_back({{0, 1, 20.f + 10 * i}, Quaternion::identity(), 0, 0});
    return g;
}

TEST(GhostRace, TheFirstFinishBecomesTheGhostAndOnlyAFasterOneReplacesIt) {
    ChallengeScene s;
    EXPECT_FALSE(Stored(s));
    RunCourse(s, 40);
    const float first = s.challenge->EndTime;
    auto ghost = Stored(s);
    ASSERT_TRUE(ghost);
    EXPECT_FLOAT_EQ(ghost->finishTime, first);
    EXPECT_EQ(ghost->vehicleKind, "Car");
    ASSERT_EQ(ghost->checkpointTimes.size(), 3u);
    EXPECT_LT(ghost->checkpointTimes[0], ghost->checkpointTimes[1]);
    EXPECT_LE(ghost->checkpointTimes[2], first);
    // The poses of the run: sampled through the clock, ending at the last checkpoint.
    EXPECT_NEAR(ghost->LastSampleTime(), first, 0.05f);
    // The third checkpoint lies at z = 40 + 20 * 2 = 80, and the car was put there just before the
    // finish.
    EXPECT_NEAR(ghost->PoseAt(first).position.z, s.CheckPoint(2).z, 1.5f);
    Close(s);

    // Idling 60 frames adds 0.4 s per checkpoint to the first run's 40, so this run is slower. The
    // 10 frames of the third run make it the fastest.
    RunCourse(s, 60);
    EXPECT_GT(s.challenge->EndTime, first);
    EXPECT_FLOAT_EQ(Stored(s)->finishTime, first) << "a slower run leaves the ghost alone";
    Close(s);

    RunCourse(s, 10);
    const float third = s.challenge->EndTime;
    EXPECT_LT(third, first);
    EXPECT_FLOAT_EQ(Stored(s)->finishTime, third) << "a faster run replaces it";
}

TEST(GhostRace, AFailedRunIsNotKept) {
    ChallengeScene s;
    s.StartRun();
    s.Reach(0);
    // Leaving the car in mid-run fails the challenge, which must stop the recorder without saving
    // what it has so far.
    s.player->ExitVehicleActions();
    s.world.Frames(3);
    ASSERT_FALSE(s.manager->InChallenge);
    EXPECT_FALSE(s.ghosts->recorder().recording());
    EXPECT_FALSE(Stored(s));
}

TEST(GhostRace, ACourseTornDownMidRunTakesItsGhostAlong) {
    ChallengeScene s;
    ASSERT_TRUE(GhostFile::Save(s.ghosts->Folder, KnownGhost(GhostRace::CourseKey(*s.challenge)), GhostOwner::Own));
    s.StartRun();
    s.Reach(0);
    // Makes sure there was a ghost to lose; without this the null check below would prove nothing.
    ASSERT_NE(s.ghosts->car(), nullptr);
    // From here s.challenge points at a destroyed object. The checks go through s.ghosts and the
    // scene, and Stored cannot be used because it reads the challenge.
    s.world.scene().Destroy(&s.challenge->gameObject());
    s.world.Frames(2);
    EXPECT_EQ(s.ghosts->car(), nullptr);
    EXPECT_EQ(s.world.scene().Find("Ghost", true), nullptr);
    EXPECT_FALSE(s.ghosts->recorder().recording());
}

TEST(GhostRace, SplitsAgainstAKnownGhostAtEveryCheckpointAndTheFinish) {
    ChallengeScene s;
    ASSERT_TRUE(GhostFile::Save(s.ghosts->Folder, KnownGhost(GhostRace::CourseKey(*s.challenge)), GhostOwner::Own));
    s.StartRun();
    Text& split = *s.ghosts->SplitText;
    EXPECT_FALSE(split.gameObject().activeSelf());
    // 0.8 s to the first checkpoint (ahead), 1.5 s more to the second (behind), then quickly.
    const int idle[3] = {40, 75, 5};
    for (int i = 0; i < 3; ++i) {
        // The idle times add up to about 0.8, 2.3 and 2.4 s against the ghost's 1, 2 and 3, so the
        // splits come out near -0.2, +0.3 and -0.6 and both colours are seen.
        s.world.Frames(idle[i]);
        s.Reach(i);
        // Reach returns on the frame that counted the checkpoint, so the clock read here is the
        // time the split was taken from. Running another frame first would shift it by 0.02 s.
        const float at = Time::time() - s.challenge->StartTime;
        const float delta = at - (i + 1);
        SCOPED_TRACE(i);
        EXPECT_TRUE(split.gameObject().activeSelf());
        EXPECT_EQ(split.text, fmt::format("{:+.2f}", delta));
        EXPECT_EQ(split.color.g > split.color.r, delta < 0);
    }
    s.world.Frames(1);
    ASSERT_FALSE(s.manager->InChallenge);
    EXPECT_EQ(split.text, fmt::format("{:+.2f}", s.challenge->EndTime - 3.5f)) << "the finish split";
    // 300 frames are 6 s, far longer than a split would need to time out by itself.
    s.world.Frames(300);
    EXPECT_TRUE(split.gameObject().activeSelf()) << "the finish split stays while the panel is open";
    Close(s);
    s.StartRun();
    EXPECT_FALSE(split.gameObject().activeSelf()) << "a new run starts without a split";
}

TEST(GhostRace, TheGhostIsASeeThroughCopyThatFollowsTheRunAndTouchesNothing) {
    ChallengeScene s;
    {
        // The scene's car has no mesh of its own, so the ghost would have nothing to copy. The
        // shell's height of 0.5 and its red are picked up again in the checks on the copy below.
        Scene::ConstructionScope scope(s.world.scene());
        GameObject* shell = s.world.scene().Create("Shell", &s.car->transform());
        shell->transform().SetLocalPosition({0, 0.5f, 0});
        shell->AddComponent<MeshRenderer>(MeshFactory::Box({2, 1, 4}), std::make_shared<Material>(Color::FromBytes(200, 30, 30)));
    }
    ASSERT_TRUE(GhostFile::Save(s.ghosts->Folder, KnownGhost(GhostRace::CourseKey(*s.challenge)), GhostOwner::Own));
    s.DriveToEntry();
    s.Press("EnterChallenge");
    // Two frames are enough for the ghost to be built and leave the countdown still running, so it
    // stands at its first sample, z = 20.
    s.world.Frames(2);
    GhostCar* car = s.ghosts->car();
    ASSERT_NE(car, nullptr);
    GameObject& ghost = car->gameObject();
    EXPECT_TRUE(ghost.activeInHierarchy()) << "on the line during the countdown";
    EXPECT_NEAR(ghost.transform().position().z, 20, 1e-4f);
    // With no collider or body the ghost cannot push anything or set off triggers, and with
    // another tag it does not match a check for "Car".
    EXPECT_TRUE(ghost.GetComponentsInChildren<Collider>(true).empty());
    EXPECT_EQ(ghost.GetComponentInChildren<Rigidbody>(true), nullptr);
    EXPECT_NE(ghost.tag, "Car");
    const auto parts = ghost.GetComponentsInChildren<MeshRenderer>(true);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_TRUE(parts[0]->sharedMaterial->transparent);
    EXPECT_NEAR(parts[0]->sharedMaterial->color.a, GhostCar::kAlpha, 1e-6f);
    EXPECT_NEAR(parts[0]->mesh->bounds().center.y, 0.5f, 1e-4f) << "the shell's place on the car";
    // The same number of triangles means the shell was copied whole.
    EXPECT_EQ(parts[0]->mesh->triangleCount(), s.car->GetComponentInChildren<MeshRenderer>()->mesh->triangleCount());
    // The shell's colour travels in the vertex colours, and the see-through material adds the
    // alpha.
    EXPECT_NEAR(parts[0]->mesh->colors[0].r, 200 / 255.f, 1e-3f) << "in the shell's colour";
    EXPECT_FALSE(s.car->GetComponentInChildren<MeshRenderer>()->sharedMaterial->transparent) << "the car keeps its look";

    while (s.manager->CounterTime > Time::time()) s.world.Frames(1);
    // 60 frames are 1.2 s, which puts the ghost near z = 20 + 20 * 1.2 = 44, between the samples
    // at 40 and 50.
    s.world.Frames(60);
    const float now = Time::time() - s.challenge->StartTime;
    EXPECT_NEAR(ghost.transform().position().z, 20 + 20 * now, 1e-3f) << "interpolated between samples";
    // The real car is left where the test put it: the ghost pushes nothing.
    EXPECT_NEAR(s.car->transform().position().z, 20, 0.5f);
    s.Reach(0);
    // Another 4 s take the clock past the ghost's 3.5 s finish while two checkpoints are still to
    // come, so the player's run has to go on without it.
    s.world.Frames(200);
    EXPECT_FALSE(ghost.activeSelf()) << "gone once past its finish";
    EXPECT_TRUE(s.manager->InChallenge) << "its finish ends nothing";
}

TEST(GhostRace, TheCopysWheelsRollAndOnlyTheFrontOnesSteer) {
    TestWorld world;
    Scene& scene = world.scene();
    GameObject* car = scene.Create("Pickup");
    car->AddComponent<MeshRenderer>(MeshFactory::Box({2, 1, 4}), std::make_shared<Material>(Color::white()));
    auto paint = std::make_shared<Material>(Color::black());
    // One wheel ahead of the car's origin and one behind; the sign of local z is what marks a
    // wheel as steered.
    for (float z : {1.5f, -1.5f}) {
        GameObject* wheel = scene.Create(z > 0 ? "WheelFront" : "WheelRear", &car->transform());
        wheel->transform().SetLocalPosition({0.9f, 0.4f, z});
        wheel->AddComponent<WheelCollider>();
        GameObject* tyre = scene.Create("Tyre", &wheel->transform());
        tyre->AddComponent<MeshRenderer>(MeshFactory::Cylinder(0.4f, 0.3f), paint);
    }
    // Moves and turns the car away from the origin, so a copy built from world positions instead
    // of the car's own frame would fail the placement checks.
    car->transform().SetPositionAndRotation({50, 0, 50}, Quaternion::Euler({0, 90, 0}));
    GhostCar* ghost = GhostCar::Build(scene, *car);
    ASSERT_EQ(ghost->Wheels.size(), 2u);
    EXPECT_EQ(ghost->gameObject().GetComponentsInChildren<MeshRenderer>().size(), 3u) << "one draw for the body, one a wheel";
    // The pose puts the copy at the origin, unturned, with the wheels rolled by 90 degrees and
    // steered by 25. World positions and directions can then be compared with plain numbers.
    ghost->Show({{0, 0, 0}, Quaternion::identity(), 90, 25});
    for (size_t i = 0; i < 2; ++i) {
        const Transform& w = *ghost->Wheels[i];
        const bool front = w.localPosition().z > 0;
        EXPECT_EQ(ghost->Steered[i], front);
        EXPECT_NEAR(Vector3::Distance(w.position(), {0.9f, 0.4f, front ? 1.5f : -1.5f}), 0, 1e-4f) << "placed in the car's frame";
        // The axle (x) is turned by the steering alone; rolling turns the tyre about it.
        EXPECT_NEAR(Vector3::Angle(w.rotation() * Vector3::right(), Vector3::right()), front ? 25 : 0, 0.01f);
        // A quarter roll about the axle turns the tyre's up direction to forward. On the front
        // wheel that forward is then swung 25 degrees by the steering, on the rear it stays
        // straight.
        EXPECT_NEAR(Vector3::Angle(w.rotation() * Vector3::up(), front ? Quaternion::Euler({0, 25, 0}) * Vector3::forward() : Vector3::forward()), 0, 0.01f);
    }
}

TEST(GhostRace, WithTheToggleOffNothingIsDrawnOrRecorded) {
    ChallengeScene s;
    const std::string key = GhostRace::CourseKey(*s.challenge);
    ASSERT_TRUE(GhostFile::Save(s.ghosts->Folder, KnownGhost(key), GhostOwner::Own));
    s.Press("HideGhosts");
    // The default of 1 shows that the button really stored a 0: a missing key would read as 1.
    EXPECT_EQ(s.prefs.GetInt("GhostsShown", 1), 0);
    EXPECT_TRUE(s.ghosts->GhostBtn[1]->interactable && !s.ghosts->GhostBtn[0]->interactable);
    s.StartRun();
    for (int i = 0; i < 3; ++i) {
        s.Reach(i);
        EXPECT_EQ(s.ghosts->car(), nullptr);
        EXPECT_FALSE(s.ghosts->recorder().recording());
        EXPECT_FALSE(s.ghosts->SplitText->gameObject().activeSelf());
    }
    s.world.Frames(1);
    ASSERT_FALSE(s.manager->InChallenge);
    // The run must beat the stored 3.5 s, or the ghost would have been left alone even with the
    // toggle on.
    EXPECT_LT(s.challenge->EndTime, 3.5f);
    EXPECT_FLOAT_EQ(Stored(s)->finishTime, 3.5f) << "a faster run with ghosts off is not kept";
    EXPECT_EQ(s.world.scene().Find("Ghost", true), nullptr);

    // Turned off mid-run: the copy goes and the run is not kept.
    Close(s);
    s.Press("ShowGhosts");
    s.StartRun();
    ASSERT_NE(s.ghosts->car(), nullptr);
    s.Reach(0);
    s.Press("HideGhosts");
    s.world.Frames(1);
    EXPECT_EQ(s.ghosts->car(), nullptr);
    // The last two checkpoints are driven without idling, so the run stays quick and the toggle,
    // not the time, is why it is not kept.
    s.Reach(1);
    s.Reach(2);
    s.world.Frames(1);
    EXPECT_FLOAT_EQ(Stored(s)->finishTime, 3.5f);
}

TEST(GhostRace, ACreativeMapShowsItsAuthorGhostUntilThePlayerHasOne) {
    ChallengeScene s;
    s.challenge->IsCreativeChallenge = true;
    s.challenge->WhichGameType = 0;
    // The map's name is what ties the course to its author ghost: the same "Bot Loop" is passed to
    // KeepAuthorGhost below.
    s.challenge->NameChallenge = "Bot Loop";
    GhostRun bot = KnownGhost("ignored");
    // Differs from the 3.5 s of KnownGhost, so the later checks can recognise this very run.
    bot.finishTime = 3.25f;
    ASSERT_TRUE(s.ghosts->KeepAuthorGhost("Bot Loop", bot));
    EXPECT_FALSE(Stored(s));
    s.StartRun();
    ASSERT_TRUE(s.ghosts->ghost());
    EXPECT_FLOAT_EQ(s.ghosts->ghost()->finishTime, 3.25f) << "the author's run";
    EXPECT_NE(s.ghosts->car(), nullptr);
    for (int i = 0; i < 3; ++i) {
        // 100 frames are 2 s before each checkpoint, over 6 s in all and so slower than the
        // author's 3.25 s.
        s.world.Frames(100);
        s.Reach(i);
    }
    s.world.Frames(1);
    ASSERT_FALSE(s.manager->InChallenge);
    // Slower than the author, but the player's first run: it is kept as their own.
    ASSERT_TRUE(Stored(s));
    EXPECT_FLOAT_EQ(Stored(s)->finishTime, s.challenge->EndTime);
    EXPECT_FLOAT_EQ(Stored(s, GhostOwner::Author)->finishTime, 3.25f) << "the author ghost stays";
    Close(s);
    s.StartRun();
    // The player's own ghost is preferred as soon as it exists, even though the author's is
    // faster.
    EXPECT_FLOAT_EQ(s.ghosts->ghost()->finishTime, Stored(s)->finishTime) << "now the player's own";
}

TEST(GhostRace, ABotRunIsKeptAsTheAuthorGhostOnly) {
    ChallengeScene s;
    s.challenge->IsCreativeChallenge = true;
    s.challenge->WhichGameType = 0;
    s.challenge->NameChallenge = "Bot Loop";
    ASSERT_TRUE(s.ghosts->KeepAuthorGhost("Bot Loop", KnownGhost("")));
    // Has to come before the run starts: it marks the next run as the author's, which decides both
    // that no ghost is raced and where the result is saved.
    s.ghosts->RecordAuthorRun();
    s.StartRun();
    EXPECT_EQ(s.ghosts->car(), nullptr) << "the bot races no ghost";
    s.Finish();
    ASSERT_FALSE(s.manager->InChallenge);
    EXPECT_FALSE(Stored(s)) << "not the player's";
    ASSERT_TRUE(Stored(s, GhostOwner::Author));
    EXPECT_FLOAT_EQ(Stored(s, GhostOwner::Author)->finishTime, s.challenge->EndTime) << "the new validation replaces the old";
    Close(s);
    s.StartRun();
    // The mark lasted for one run. This one is the player's again, and with no ghost of their own
    // the author's is raced.
    EXPECT_NE(s.ghosts->car(), nullptr) << "the player's next run races it";
}

}  // namespace
}  // namespace isles::testing
