// A run through a small course with a scripted car: entry, countdown, clock, checkpoints,
// tier payments, failure by leaving the car, and closing the completion panel.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ChallengeScene.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"

namespace isles::testing {
namespace {

float Distance(Vector3 a, Vector3 b) { return Vector3::Distance(a, b); }
// Across the ground: bodies put down settle on the floor.
float Across(Vector3 a, Vector3 b) { return Vector2{a.x - b.x, a.z - b.z}.magnitude(); }

TEST(ChallengeRun, EntryPromptShowsOnlyInAVehicleNearTheEntry) {
    ChallengeScene s;
    // 5 m from the entry, on foot: near enough to be the candidate challenge, but not to be
    // offered it.
    s.player->transform().SetPosition({0, 0.1f, 5});
    s.world.Frames(2);
    EXPECT_EQ(s.manager->TempChallenge.get(), s.challenge) << "on foot within 10 m";
    EXPECT_FALSE(s.Shown(s.manager->ChallengePrompt)) << "the prompt needs a vehicle";
    s.DriveToEntry();
    EXPECT_TRUE(s.Shown(s.manager->ChallengePrompt));
    EXPECT_TRUE(s.Shown(s.challenge->EnterChallengeHolder));
    // Half a metre beyond the 10 m limit, still in the car, so distance alone must clear the
    // prompt.
    s.Put({0, 1, 10.5f});
    s.world.Frames(3);
    EXPECT_EQ(s.manager->TempChallenge.get(), nullptr) << "10 m or more clears it";
    EXPECT_FALSE(s.Shown(s.manager->ChallengePrompt));
}

TEST(ChallengeRun, CountdownCountsThreeToZeroThenGoThenTheClockRuns) {
    ChallengeScene s;
    s.DriveToEntry();
    s.Press("EnterChallenge");
    ASSERT_TRUE(s.manager->InChallenge);
    std::vector<std::string> labels;
    int goFrames = 0;
    float lastCountdownFrame = 0;
    // The first pass runs whatever CounterTime says, so that a frame has gone by before it is
    // judged. The cap of 400 frames ends the loop if the countdown never does.
    for (int i = 0; i < 400 && (s.manager->CounterTime > Time::time() || i == 0); ++i) {
        s.world.Frames(1);
        // The frame on which the countdown runs out already belongs to the race, so the checks for
        // a held car do not apply to it.
        if (s.manager->CounterTime <= Time::time()) break;
        lastCountdownFrame = Time::time();
        const bool number = s.Shown(s.manager->CounterStartText), go = s.Shown(s.manager->CounterStartGoText);
        EXPECT_NE(number, go) << "one label at a time, at " << s.manager->DisplayCounterTime;
        // A label is added only when it differs from the last one, so the many frames that show
        // "3" leave a single entry.
        if (number && (labels.empty() || labels.back() != s.manager->CounterStartText->text))
            labels.push_back(s.manager->CounterStartText->text);
        if (go) {
            ++goFrames;
            EXPECT_LE(s.manager->DisplayCounterTime, 0.2f + 1e-4f);
        }
        EXPECT_TRUE(s.body->isKinematic) << "held on the start line";
        EXPECT_LT(Distance(s.car->transform().position(), s.challenge->StartPos->position()), 0.01f);
        EXPECT_EQ(s.manager->ChallengeTime, 0);
        EXPECT_FALSE(s.Shown(s.manager->ChallengeTimeText));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"3", "2", "1", "0"}));
    // Ten frames for 0.2 s, at about 0.02 s a frame; one more or less is allowed for rounding at
    // the edges.
    EXPECT_NEAR(goFrames, 10, 1) << "the go label covers the last 0.2 s";
    EXPECT_FLOAT_EQ(s.challenge->StartTime, lastCountdownFrame) << "the run is timed from the last countdown frame";

    s.world.Frames(25);
    EXPECT_FALSE(s.body->isKinematic);
    EXPECT_FALSE(s.Shown(s.manager->CounterStartText));
    EXPECT_FALSE(s.Shown(s.manager->CounterStartGoText));
    // The 25 frames just run plus the one that broke the loop above. The clock starts at the last
    // countdown frame, so that frame counts as well.
    EXPECT_NEAR(s.manager->ChallengeTime, 26 * ChallengeScene::kFrame, 1e-4f);
    EXPECT_EQ(s.manager->ChallengeTimeText->text, Format::N2(s.manager->ChallengeTime) + " S");
    EXPECT_TRUE(s.Shown(s.manager->ChallengeTimeText));
    EXPECT_EQ(s.manager->ChallengeTimeTargetText->text, "10 S") << "the three-star time is still reachable";
}

TEST(ChallengeRun, MarkersShowTheCurrentAndNextCheckpointAndTheFinishOnTheLastLeg) {
    // Four checkpoints rather than the usual three, so that there are legs on which both a current
    // and a next marker are due before the finish.
    ChallengeScene s(4);
    s.StartRun();
    s.world.Frames(1);
    // True only if the marker is switched on and stands within 1 cm of checkpoint i; a hidden
    // marker in the right place does not count.
    auto at = [&](const Ref<Transform>& m, int i) { return m->gameObject().activeSelf() && Distance(m->position(), s.CheckPoint(i)) < 0.01f; };
    EXPECT_TRUE(at(s.challenge->FirstPos, 0));
    EXPECT_TRUE(at(s.challenge->SecondPos, 1));
    EXPECT_FALSE(s.challenge->LastPos->gameObject().activeSelf());
    for (int i = 0; i < 3; ++i) s.Reach(i);
    // Three reached, so index 3 is the last checkpoint. With nothing after it, the finish marker
    // replaces the other two.
    ASSERT_EQ(s.challenge->WhichPoint, 3);
    EXPECT_TRUE(at(s.challenge->LastPos, 3));
    EXPECT_FALSE(s.challenge->FirstPos->gameObject().activeSelf());
    EXPECT_FALSE(s.challenge->SecondPos->gameObject().activeSelf());
    EXPECT_TRUE(s.challenge->CheckpointEffect->activeSelf()) << "the flash of the checkpoint just reached";
    // The effect stays at checkpoint 2, the one behind, while the finish marker is already at 3.
    EXPECT_LT(Distance(s.challenge->CheckpointEffect->transform().position(), s.CheckPoint(2)), 0.01f);
}

TEST(ChallengeRun, TheRunEndsOnTheFrameAfterTheLastCheckpoint) {
    ChallengeScene s;
    s.StartRun();
    for (int i = 0; i < 3; ++i) s.Reach(i);
    // WhichPoint now equals the number of checkpoints, which marks the course as done, but the
    // finish is only handled on the next frame.
    ASSERT_EQ(s.challenge->WhichPoint, 3);
    EXPECT_TRUE(s.manager->InChallenge);
    // Taken before stepping, because it is the time the finishing frame will have. EndTime holds
    // the length of the run, not a clock time.
    const float end = s.NextFrameTime();
    s.world.Frames(1);
    EXPECT_FALSE(s.manager->InChallenge);
    EXPECT_EQ(s.manager->TheChallenge.get(), nullptr);
    EXPECT_EQ(s.manager->PrevChallenge.get(), s.challenge) << "the panel stays up";
    EXPECT_FLOAT_EQ(s.challenge->EndTime, end - s.challenge->StartTime);
    EXPECT_TRUE(s.Shown(s.manager->ChallengeCompleteHolder));
    EXPECT_EQ(s.manager->ChallengeFinishedTimeText->text, Format::N2(s.challenge->EndTime) + " s");
    EXPECT_TRUE(s.challenge->IsActiveChallenge);
    s.world.Frames(2);
    EXPECT_TRUE(s.Shown(s.manager->ChallengeTimeTargetText)) << "the run's target time stays";
    EXPECT_TRUE(s.manager->RuntimeStars[0]->gameObject().activeSelf()) << "and so do its stars";
}

// Finish times against the star times 10, 15, 20 with rewards 300, 200, 100.
TEST(ChallengeRun, EveryTierComparesLessOrEqualAndThePanelShowsTheLastTier) {
    struct Case {
        float endTime;
        int money;
        const char* reward;
        bool completed, fireworks;
    };
    // A finish is paid for every tier it meets: 10 meets all three, 300 + 200 + 100 = 600, while
    // 10.01 misses the first and gets 200 + 100 = 300. The panel names only the best tier met, and
    // fireworks go with three stars alone.
    const Case cases[] = {
        {10, 600, "+300", true, true},    {10.01f, 300, "+200", true, false}, {15, 300, "+200", true, false},
        {20, 100, "+100", true, false},   {20.01f, 0, "+0", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endTime);
        ChallengeScene s;
        s.StartRun();
        for (int i = 0; i < 3; ++i) s.Reach(i);
        // Moves the start back so that the finishing frame measures the wanted time without
        // running that many seconds.
        s.challenge->StartTime = s.NextFrameTime() - c.endTime;
        // Two float subtractions need not give back exactly c.endTime, so the expected value is
        // computed the way the run computes it.
        const float endTime = s.NextFrameTime() - s.challenge->StartTime;
        s.world.Frames(1);
        ASSERT_FLOAT_EQ(s.challenge->EndTime, endTime);
        EXPECT_EQ(s.Money(), c.money);
        EXPECT_EQ(s.manager->RewardText->text, c.reward);
        EXPECT_EQ(s.prefs.GetInt("7Challenge"), c.completed ? 1 : 0);
        EXPECT_EQ(s.Shown(s.challenge->Fireworks), c.fireworks);
        // The plus sign is cut off, so "+200" gives 200. This is the amount on the panel, not the
        // total paid, which is 300 in that case.
        EXPECT_FLOAT_EQ(s.challenge->RewardCoinsAwarded, std::stof(std::string(c.reward).substr(1)));
    }
}

TEST(ChallengeRun, AFirstThreeStarFinishPaysAllTiersOnceAndASecondPaysNothing) {
    ChallengeScene s;
    s.prefs.SetInt("TotalMoney", 50);
    s.StartRun();
    for (int i = 0; i < 3; ++i) s.Reach(i);
    // Exactly on the three-star time.
    s.challenge->ChallengeTime[0] = s.NextFrameTime() - s.challenge->StartTime;
    // The star time was set to exactly what this frame will measure, so the top tier is earned
    // only if the comparison includes equality.
    s.world.Frames(1);
    EXPECT_FLOAT_EQ(s.challenge->EndTime, s.challenge->ChallengeTime[0]);
    // The 50 already owned plus 300 + 200 + 100.
    EXPECT_EQ(s.Money(), 650);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s.prefs.GetInt("7ChallengeDone" + std::to_string(k)), 1) << k;
    EXPECT_EQ(s.manager->RewardText->text, "+300") << "only tier 0's reward shows";
    EXPECT_EQ(s.challenge->WhichReward, 0);
    EXPECT_TRUE(s.Shown(s.challenge->Fireworks));
    EXPECT_FALSE(s.Shown(s.manager->ChallengePrompt)) << "no prompt while the panel is open";

    s.Press("CloseChallengeFinished");
    s.world.Frames(2);
    EXPECT_FALSE(s.Shown(s.manager->ChallengeCompleteHolder));
    EXPECT_FALSE(s.Shown(s.challenge->ChallengeHolder));
    EXPECT_FALSE(s.Shown(s.challenge->Fireworks));
    EXPECT_FALSE(s.challenge->IsActiveChallenge);
    EXPECT_EQ(s.manager->PrevChallenge.get(), nullptr);
    // Measured across the ground, since the body may have settled in height after being put down.
    EXPECT_LT(Across(s.car->transform().position(), s.challenge->EnterChallengeObj->position()), 0.1f) << "the car is back";

    // The first run had its three-star time cut to its own length. Putting the usual times back
    // lets the second run qualify for tiers again, so that a missing payment can only come from
    // their having been paid.
    s.challenge->ChallengeTime = {10, 15, 20};
    s.StartRun();
    s.Finish();
    EXPECT_FALSE(s.manager->InChallenge);
    EXPECT_EQ(s.Money(), 650) << "every tier was paid before";
    EXPECT_EQ(s.manager->RewardText->text, "+0");
    EXPECT_EQ(s.challenge->RewardCoinsAwarded, 0);
}

TEST(ChallengeRun, LeavingTheCarFailsTheRunAndPutsPlayerAndCarBackAtTheEntry) {
    for (bool duringCountdown : {true, false}) {
        SCOPED_TRACE(duringCountdown ? "during the countdown" : "during the race");
        ChallengeScene s;
        if (duringCountdown) {
            s.DriveToEntry();
            s.Press("EnterChallenge");
            s.world.Frames(20);
            // Confirms that the car is still held, so that leaving really happens during the
            // countdown.
            ASSERT_TRUE(s.body->isKinematic);
        } else {
            s.StartRun();
            // One checkpoint is behind the car, so the run is under way but far from finished.
            s.Reach(0);
        }
        s.player->ExitVehicleActions();
        s.world.Frames(2);
        EXPECT_FALSE(s.manager->InChallenge);
        EXPECT_EQ(s.manager->RewardText->text, "+0");
        EXPECT_EQ(s.Money(), 0);
        // The countdown holds the body kinematic and normally lets go when the race starts. A run
        // that fails before then has to release it itself.
        EXPECT_FALSE(s.body->isKinematic) << "the car must not stay frozen";
        const Vector3 entry = s.challenge->EnterChallengeObj->position();
        EXPECT_LT(Across(s.car->transform().position(), entry), 0.1f);
        // The player is put 3 m to the side along x, clear of the car, which takes the entry point
        // itself.
        EXPECT_LT(Across(s.player->transform().position(), entry + Vector3{3, 0, 0}), 0.1f);
        EXPECT_FALSE(s.Shown(s.challenge->ChallengeHolder));
        EXPECT_FALSE(s.Shown(s.manager->ChallengePrompt)) << "the panel is still open";
        // The failed run still opens the panel with "+0", but must not record the course as
        // completed.
        EXPECT_EQ(s.prefs.GetInt("7Challenge"), 0);
    }
}

}  // namespace
}  // namespace isles::testing
