#include "progression/RewardedAdsPlacement.h"

#include "common/NotBuiltYet.h"

namespace isles {

void RewardedAdsPlacement::ManualUpdate() { NotBuiltYet("RewardedAdsPlacement.ManualUpdate"); }

}  // namespace isles
