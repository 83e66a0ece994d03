// Rewarded videos: what a finished, skipped or failed video pays, results arriving on another
// thread, the free repair for a vehicle the player left, the blinking indicators, and the
// desktop sponsor reel.
#include <climits>
#include <thread>

#include <gtest/gtest.h>

#include "EconomyScene.h"
#include "progression/SponsorReel.h"

namespace isles::testing {
namespace {

// Replaces the placement's video provider with a scripted one, so each test decides when a video
// ends and with which result. A test asks for a video by a button press or a direct call, reports
// the result through End and then advances a frame. The payout happens in that frame and not
// inside End, so a balance is compared only after Frames.
struct VideoScene : ChallengeScene {
    VideoScene() {
        provider = parts.gameController->AddComponent<ScriptedProvider>();
        ad()->Provider = provider;
    }
    RewardedAdsPlacement* ad() { return parts.ad; }
    // The provider reports from its own thread; the reward waits for the next frame.
    void EndOnAnotherThread(ShowResult r) {
        // Joining before the return keeps the captured references valid and makes sure the result
        // has arrived, so an unchanged balance right afterwards is no matter of timing.
        std::thread t([&] { provider->End(r); });
        t.join();
    }
    ScriptedProvider* provider;
};

TEST(RewardedVideo, AFinishedVideoDoublesTheLastRewardOnceAndClosesThePanel) {
    VideoScene s;
    s.StartRun();
    s.Finish();
    ASSERT_TRUE(s.manager->PrevChallenge);
    // The run leaves 600, but the panel's last reward is 300. The video repeats that reward and
    // not the balance: 600 + 300 = 900.
    const int paid = s.Money();
    EXPECT_EQ(paid, 600);
    s.Press("DoubleRewardB");
    EXPECT_EQ(s.provider->shown, 1);
    s.EndOnAnotherThread(ShowResult::Finished);
    EXPECT_EQ(s.Money(), paid) << "paid on the main thread";
    s.world.Frames(1);
    EXPECT_EQ(s.Money(), paid + 300) << "the reward the panel showed, once more";
    EXPECT_FALSE(s.Shown(s.manager->ChallengeCompleteHolder));
    EXPECT_FALSE(s.ad()->DoubleReward);
    // The panel is closed by now, so the method is called directly instead of through its button.
    s.ad()->DoubleRewardB();
    s.provider->End(ShowResult::Finished);
    s.world.Frames(1);
    EXPECT_EQ(s.Money(), paid + 300) << "no completion pending: nothing more";
}

TEST(RewardedVideo, SkippedOrFailedLeavesTheRewardPendingForTheNextFinishedVideo) {
    for (ShowResult r : {ShowResult::Skipped, ShowResult::Failed}) {
        VideoScene s;
        s.DriveToEntry();
        auto* vm = s.car->GetComponent<VehicleManagerOld>();
        // Health 100 marks "not repaired": it must still read 100 after the second video has paid
        // coins.
        vm->Health = 100;
        s.Press("WatchAdForCoins");
        s.provider->End(r);
        s.world.Frames(1);
        EXPECT_EQ(s.Money(), 0);
        // A video that did not finish leaves this flag set, and the next finished one honours it
        // whichever button started that video.
        EXPECT_TRUE(s.ad()->GetCoins);
        s.Press("ShowAd");  // the free-repair button
        s.provider->End(ShowResult::Finished);
        s.world.Frames(1);
        EXPECT_EQ(s.Money(), RewardedAdsPlacement::kVideoCoins) << "the pending coins instead of the repair";
        EXPECT_FLOAT_EQ(vm->Health, 100);
        EXPECT_FALSE(s.ad()->GetCoins);
    }
}

TEST(RewardedVideo, TheCoinVideoSaturatesAndTheFreeRepairNeedsTheVehicleStillDriven) {
    VideoScene s;
    // Leaves room for 7 coins, so a larger payout has to stop at INT_MAX instead of overflowing.
    s.prefs.SetInt("TotalMoney", INT_MAX - 7);
    s.ad()->WatchAdForCoins();
    s.provider->End(ShowResult::Finished);
    s.world.Frames(1);
    EXPECT_EQ(s.Money(), INT_MAX);

    s.DriveToEntry();
    auto* vm = s.car->GetComponent<VehicleManagerOld>();
    vm->Health = 100;
    // The vehicle is left between request and result, so the repair has to be decided when the
    // result is applied.
    s.ad()->ShowAd("");
    s.world.Seconds(1.2f);
    s.player->ExitVehicleActions();
    s.world.Frames(2);
    ASSERT_FALSE(s.player->TheVehicle);
    s.provider->End(ShowResult::Finished);
    s.world.Frames(1);
    EXPECT_FLOAT_EQ(vm->Health, 100) << "the player left: nothing is repaired";

    // The counterpart: the same request without leaving fills the health up.
    s.DriveToEntry();
    s.ad()->ShowAd("");
    s.provider->End(ShowResult::Finished);
    s.world.Frames(1);
    EXPECT_FLOAT_EQ(vm->Health, vm->MaxHealth);
}

TEST(RewardedVideo, IndicatorsBlinkWhileAVideoIsReady) {
    VideoScene s;
    GameObject* light = s.ad()->AdReadyShow.get();
    ASSERT_TRUE(light);
    s.world.Frames(2);
    EXPECT_TRUE(light->activeSelf());
    // Samples 2.1 seconds apart must read off, then on, so the light changes once between them.
    s.world.Seconds(2.1f);
    EXPECT_FALSE(light->activeSelf());
    s.world.Seconds(2.1f);
    EXPECT_TRUE(light->activeSelf());
    s.provider->ready = false;
    s.world.Frames(1);
    EXPECT_FALSE(light->activeSelf());
}

TEST(SponsorReel, WatchedToTheEndFinishesClosedEarlySkipsOffIsNotSupported) {
    // A plain ChallengeScene, because VideoScene would replace the reel as the provider.
    ChallengeScene s;
    auto* reel = s.parts.gameController->GetComponent<SponsorReel>();
    ASSERT_TRUE(reel && s.parts.ad->Provider.get() == reel);
    s.world.Frames(1);
    s.Press("WatchAdForCoins");
    s.world.Frames(1);
    EXPECT_TRUE(s.Shown(reel->ReelPanel));
    EXPECT_EQ(reel->CountdownText->text, "15");
    // 10 seconds are too few; another 5.2 make 15.2, just past the 15 the countdown started from.
    s.world.Seconds(10);
    EXPECT_EQ(s.Money(), 0);
    s.world.Seconds(5.2f);
    EXPECT_FALSE(s.Shown(reel->ReelPanel));
    EXPECT_EQ(s.Money(), RewardedAdsPlacement::kVideoCoins);

    s.Press("WatchAdForCoins");
    s.world.Seconds(3);
    s.Press("CloseReel");
    // 3 + 15 = 18 seconds since the start: a countdown still running behind the closed panel would
    // have paid by now.
    s.world.Seconds(15);
    EXPECT_EQ(s.Money(), RewardedAdsPlacement::kVideoCoins) << "a skipped reel pays nothing";
    EXPECT_TRUE(s.parts.ad->GetCoins);

    reel->Enabled = false;
    s.world.Seconds(5);
    EXPECT_FALSE(s.Shown(s.parts.ad->AdReadyShow));
    EXPECT_FALSE(s.Shown(s.parts.ad->AdReadyShow2));
    s.Press("WatchAdForCoins");
    EXPECT_FALSE(s.Shown(reel->ReelPanel));
}

}  // namespace
}  // namespace isles::testing
