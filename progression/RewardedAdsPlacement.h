#pragma once
/// The rewarded-video placement on the GameController object: the video-ready indicators and the
/// rewards paid when a video was watched to the end: the last challenge reward once more, 50000
/// coins, or a free repair. GameManager drives it; the provider's results are queued and handled
/// here on the main thread.
#include <mutex>
#include <string>
#include <vector>

#include "common/ManualUpdatable.h"
#include "engine/scene/Ref.h"
#include "progression/RewardedVideoProvider.h"

namespace isles {

class RewardedAdsPlacement : public ManualUpdatable {
public:
    /// The coins of a coin video.
    static constexpr int kVideoCoins = 50000;

    /// The game identifier given to the provider at start (a setting).
    std::string TheId;
    /// The two video-ready indicators.
    Ref<GameObject> AdReadyShow, AdReadyShow2;
    float CounterTimestamp = 0;
    /// The blink half-period, seconds.
    float RateShow = 2;
    /// A doubling of the challenge reward is pending.
    bool DoubleReward = false;
    /// A coin payment is pending.
    bool GetCoins = false;
    /// The video provider.
    Ref<RewardedVideoProvider> Provider;

    /// The per-frame step: pay queued results, blink the indicators while a video is ready.
    void ManualUpdate() override;
    /// Shows a video of the placement (empty: the default one) when one is ready; its reward
    /// follows the flag a button set before (none: the free repair).
    void ShowAd(const std::string& zone);
    /// The completion panel's button: watch to double the reward just paid.
    void DoubleRewardB();
    /// The coin-video button: watch for coins.
    void WatchAdForCoins();
    /// How a video ended: pays the pending reward when it was watched to the end.
    void AdCallbackhandler(ShowResult result);
    /// Queues a result from any thread for the next ManualUpdate.
    void QueueResult(ShowResult result);

    void Awake() override;
    void Start() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    void FreeRepair();
    std::mutex queueMutex_;
    std::vector<ShowResult> queue_;
};

}  // namespace isles
