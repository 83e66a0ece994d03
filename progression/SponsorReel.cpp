/*
 * Plays a timed slide show as the rewarded video and reports its end through the callback given to
 * Show. Initialize has to run while Enabled is true before a reel can start. Update counts down
 * and ends the reel as Finished, CloseReel ends it as Skipped, and both go through End, which
 * closes the panel and releases the callback.
 */
#include "progression/SponsorReel.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handlers.h"

namespace isles {

void SponsorReel::Awake() {
    BindHandler("CloseReel", [this](const HandlerArg&) { CloseReel(); });
    if (ReelPanel) ReelPanel->SetActive(false);
}

void SponsorReel::Initialize(const std::string&) { initialized_ = Enabled; }

bool SponsorReel::IsReady(const std::string&) const { return Enabled && initialized_ && !playing_; }

void SponsorReel::Show(const std::string& placement, std::function<void(ShowResult)> done) {
    if (!IsReady(placement)) {
        // A request during a running reel fails through its own callback, before Show returns, and
        // leaves the running one untouched.
        if (done) done(ShowResult::Failed);
        return;
    }
    playing_ = true;
    remaining_ = ReelLength;
    done_ = std::move(done);
    if (ReelPanel) ReelPanel->SetActive(true);
    ShowSlide();
}

void SponsorReel::ShowSlide() {
    if (CountdownText) CountdownText->text = std::to_string(static_cast<int>(std::ceil(remaining_)));
    if (Slides.empty() || SlideTime <= 0) return;
    // With a length of 15, 8 seconds left and 3 per slide, 7 / 3 gives index 2; with only two
    // slides it wraps to 0. The check above prevents a division or modulo by zero.
    const int shown = static_cast<int>((ReelLength - remaining_) / SlideTime) % static_cast<int>(Slides.size());
    if (SlideTitle) SlideTitle->text = Slides[shown].first;
    if (SlideBody) SlideBody->text = Slides[shown].second;
}

// The reel runs on real time: pausing the game does not stop a video.
void SponsorReel::Update() {
    if (!playing_) return;
    remaining_ -= Time::unscaledDeltaTime();
    if (remaining_ <= 0) {
        remaining_ = 0;
        End(ShowResult::Finished);
        return;
    }
    ShowSlide();
}

void SponsorReel::CloseReel() {
    if (playing_) End(ShowResult::Skipped);
}

void SponsorReel::End(ShowResult result) {
    playing_ = false;
    if (ReelPanel) ReelPanel->SetActive(false);
    // The state is reset and the callback moved out before the call, so the callback may start
    // another reel without its new state being overwritten.
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) done(result);
}

void SponsorReel::DeclareFields(FieldRegistry& f) {
    f.Field("Enabled", Enabled);
    f.Field("ReelLength", ReelLength);
    f.ReadOnly("Playing", [this] { return FieldValue(playing_); });
    f.ReadOnly("Remaining", [this] { return FieldValue(Remaining()); });
}

}  // namespace isles
