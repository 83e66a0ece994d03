#pragma once
/// The rewarded-video placement on the GameController object: the video-ready indicators and the
/// rewards paid when a video was watched to the end. GameManager drives it.
#include <string>

#include "common/ManualUpdatable.h"

namespace isles {

class RewardedAdsPlacement : public ManualUpdatable {
public:
    /// The per-frame step: blink the indicators while a video is ready.
    void ManualUpdate() override;
    /// Shows a video of the placement (empty: the default one) when one is ready; its reward
    /// follows the flag a button set before (none: the free repair).
    void ShowAd(const std::string& zone);
    /// The completion panel's button: watch to double the reward just paid.
    void DoubleRewardB();
    /// The coin-video button: watch for coins.
    void WatchAdForCoins();
    void Awake() override;
};

}  // namespace isles
