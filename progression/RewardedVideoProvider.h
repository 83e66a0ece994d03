#pragma once
/// What the game needs of a rewarded-video provider. On desktop it is the game's own sponsor
/// reel (SponsorReel); a phone build plugs an ad SDK in behind the same operations. A result
/// may arrive on any thread: RewardedAdsPlacement queues it for the main thread.
#include <functional>
#include <string>

#include "engine/scene/Behaviour.h"

namespace isles {

/// How a shown video ended; the values are the provider's result codes.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

class RewardedVideoProvider : public Behaviour {
public:
    /// Starts the provider with the game's identifier.
    virtual void Initialize(const std::string& gameId) = 0;
    /// Videos can be shown on this device at all.
    virtual bool IsSupported() const = 0;
    virtual bool IsInitialized() const = 0;
    /// A video is ready for the placement (empty: the default placement).
    virtual bool IsReady(const std::string& placement) const = 0;
    /// Shows a video of the placement; `done` receives how it ended, exactly once.
    virtual void Show(const std::string& placement, std::function<void(ShowResult)> done) = 0;
};

}  // namespace isles
