/*
 * Turns a finished rewarded video into coins or a repair. A button handler sets a flag and asks
 * the provider for a video; the provider's callback only queues the result, and the next
 * ManualUpdate handles it. The flags are read when the result is handled, not when the video
 * starts, so AdCallbackhandler is where the reward is chosen. Start initialises the provider, so
 * Provider has to be set by then; without one no video is shown and the indicators are switched
 * off.
 */
#include "progression/RewardedAdsPlacement.h"

#include "common/PlayerFace.h"
#include "common/CoinBalance.h"
#include "engine/core/Debug.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handlers.h"
#include "engine/scene/Scene.h"
#include "progression/Challenge.h"
#include "progression/GameManagerChallengeFace.h"
#include "vehicles/VehicleManagerOld.h"
#include "vehicles/pack/PackCarDamage.h"

namespace isles {

void RewardedAdsPlacement::Awake() {
    // The free-repair panel's "WATCH" button shows the default placement directly.
    BindHandler("ShowAd", [this](const HandlerArg& arg) { ShowAd(arg.text()); });
    BindHandler("DoubleRewardB", [this](const HandlerArg&) { DoubleRewardB(); });
    BindHandler("WatchAdForCoins", [this](const HandlerArg&) { WatchAdForCoins(); });
}

void RewardedAdsPlacement::Start() {
    if (RewardedVideoProvider* p = Provider.get()) p->Initialize(TheId);
}

void RewardedAdsPlacement::ShowAd(const std::string& zone) {
    RewardedVideoProvider* p = Provider.get();
    if (!p || !p->IsReady(zone)) return;
    // The video can outlast this object, so the callback holds a Ref and checks it before use
    // instead of relying on a captured this.
    Ref<RewardedAdsPlacement> self(this);
    p->Show(zone, [self](ShowResult r) {
        if (RewardedAdsPlacement* placement = self.get()) placement->QueueResult(r);
    });
}

void RewardedAdsPlacement::DoubleRewardB() {
    DoubleReward = true;
    ShowAd("");
}

void RewardedAdsPlacement::WatchAdForCoins() {
    GetCoins = true;
    ShowAd("");
}

void RewardedAdsPlacement::QueueResult(ShowResult result) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(result);
}

void RewardedAdsPlacement::ManualUpdate() {
    std::vector<ShowResult> results;
    {
        std::lock_guard lock(queueMutex_);
        // The swap empties the queue under the lock and the results are handled after its release.
        // A handler that led to another QueueResult on this thread would otherwise lock the same
        // non-recursive mutex twice.
        results.swap(queue_);
    }
    for (ShowResult r : results) AdCallbackhandler(r);

    const RewardedVideoProvider* p = Provider.get();
    if (p && p->IsSupported() && p->IsInitialized() && p->IsReady("")) {
        if (Time::time() > CounterTimestamp) {
            // With RateShow at 2 the indicators are on for about 2 seconds, then off for about 2.
            // Both take the inverse of AdReadyShow's state, which keeps them in step; when
            // AdReadyShow is missing, AdReadyShow2 stays off.
            CounterTimestamp = Time::time() + RateShow;
            const bool show = AdReadyShow && !AdReadyShow->activeSelf();
            if (AdReadyShow) AdReadyShow->SetActive(show);
            if (AdReadyShow2) AdReadyShow2->SetActive(show);
        }
    } else {
        if (AdReadyShow) AdReadyShow->SetActive(false);
        if (AdReadyShow2) AdReadyShow2->SetActive(false);
    }
}

void RewardedAdsPlacement::AdCallbackhandler(ShowResult result) {
    if (result == ShowResult::Skipped) {
        Debug::Log("Ad skipped. Son, I am dissapointed in you");
        return;
    }
    if (result == ShowResult::Failed) {
        Debug::Log("I swear this has never happened to me before");
        return;
    }
    Debug::Log("Ad Finished. Rewarding player...");
    auto* gm = gameObject().GetComponent<GameManagerChallengeFace>();
    // The order of the tests sets the priority: doubling, then coins, then the repair. The chosen
    // flag is cleared before paying, so a second finished result does not pay the same request
    // again.
    if (DoubleReward) {
        DoubleReward = false;
        if (const Challenge* done = gm ? gm->PrevChallenge.get() : nullptr) {
            CoinBalance::Add(Mathf::RoundToInt(done->RewardCoinsAwarded));
            gm->CloseChallengeFinished();
        }
    } else if (GetCoins) {
        GetCoins = false;
        CoinBalance::Add(kVideoCoins);
    } else {
        FreeRepair();
    }
}

// Acts on the vehicle the player sits in now: with none (the player left it while the video
// played) nothing happens.
void RewardedAdsPlacement::FreeRepair() {
    GameObject* p = gameObject().scene().FindWithTag("Player");
    const PlayerFace* player = p ? p->GetComponent<PlayerFace>() : nullptr;
    GameObject* vehicle = player ? player->TheVehicle.get() : nullptr;
    auto* manager = vehicle ? vehicle->GetComponent<VehicleManagerOld>() : nullptr;
    if (!manager) return;
    manager->HealMe();
    // Healing needs only the vehicle; the sound, the fix time and closing the panel also need a
    // GameManagerFace on this object.
    auto* gm = gameObject().GetComponent<GameManagerFace>();
    if (gm) gm->PlayRepairSound();
    if (auto* damage = vehicle->GetComponent<PackCarDamage>()) damage->Repairing = true;
    if (gm) {
        gm->AddFixTime();
        gm->CloseFreeFixUI();
    }
}

void RewardedAdsPlacement::DeclareFields(FieldRegistry& f) {
    f.Field("DoubleReward", DoubleReward);
    f.Field("GetCoins", GetCoins);
    f.Field("RateShow", RateShow);
}

}  // namespace isles
