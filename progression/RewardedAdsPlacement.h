#pragma once
/// The rewarded-video placement on the GameController object; GameManager drives it.
#include "engine/scene/Behaviour.h"

namespace isles {

class RewardedAdsPlacement : public Behaviour {};

}  // namespace isles
