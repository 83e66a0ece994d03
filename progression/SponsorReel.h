#pragma once
/// The desktop's rewarded video: a full-screen sponsor reel the game draws itself, a showcase of
/// the showroom's vehicles with a countdown and a close button. Watched to the end it reports
/// Finished, closed early Skipped. With the reel turned off in the settings, videos are not
/// supported and the ready indicators never blink.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "progression/RewardedVideoProvider.h"

namespace isles {

class SponsorReel : public RewardedVideoProvider {
public:
    /// The reel plays at all (the "sponsor_reel" setting).
    bool Enabled = true;
    /// Length of the reel, seconds.
    float ReelLength = 15;
    /// Seconds each slide stays.
    float SlideTime = 3;
    /// The full-screen panel, its countdown and slide texts.
    Ref<GameObject> ReelPanel;
    Ref<Text> CountdownText, SlideTitle, SlideBody;
    /// The slides: one title and one line each (the showroom's vehicles and their prices).
    std::vector<std::pair<std::string, std::string>> Slides;

    void Initialize(const std::string& gameId) override;
    bool IsSupported() const override { return Enabled; }
    bool IsInitialized() const override { return initialized_; }
    bool IsReady(const std::string& placement) const override;
    void Show(const std::string& placement, std::function<void(ShowResult)> done) override;
    /// The close button: ends the reel early.
    void CloseReel();
    /// Seconds left of the reel playing, 0 when none plays.
    float Remaining() const { return playing_ ? remaining_ : 0; }

    void Awake() override;
    void Update() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    void End(ShowResult result);
    void ShowSlide();
    bool initialized_ = false;
    bool playing_ = false;
    float remaining_ = 0;
    std::function<void(ShowResult)> done_;
};

}  // namespace isles
