#include "progression/RewardedAdsPlacement.h"

#include "common/NotBuiltYet.h"
#include "engine/scene/Handlers.h"

namespace isles {

void RewardedAdsPlacement::Awake() {
    // The free-repair panel's "WATCH" button shows the default placement directly.
    BindHandler("ShowAd", [this](const HandlerArg& arg) { ShowAd(arg.text()); });
    BindHandler("DoubleRewardB", [this](const HandlerArg&) { DoubleRewardB(); });
    BindHandler("WatchAdForCoins", [this](const HandlerArg&) { WatchAdForCoins(); });
}

void RewardedAdsPlacement::ManualUpdate() { NotBuiltYet("RewardedAdsPlacement.ManualUpdate"); }

void RewardedAdsPlacement::ShowAd(const std::string&) { NotBuiltYet("RewardedAdsPlacement.ShowAd"); }

void RewardedAdsPlacement::DoubleRewardB() { NotBuiltYet("RewardedAdsPlacement.DoubleRewardB"); }

void RewardedAdsPlacement::WatchAdForCoins() { NotBuiltYet("RewardedAdsPlacement.WatchAdForCoins"); }

}  // namespace isles
