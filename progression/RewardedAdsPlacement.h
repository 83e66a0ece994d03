#pragma once
/// The rewarded-video placement on the GameController object: the video-ready indicators and the
/// rewards paid when a video was watched to the end. GameManager drives it.
#include "common/ManualUpdatable.h"

namespace isles {

class RewardedAdsPlacement : public ManualUpdatable {
public:
    /// The per-frame step: blink the indicators while a video is ready.
    void ManualUpdate() override;
};

}  // namespace isles
