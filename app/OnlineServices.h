#pragma once
/// The game's online services: where sign-in, database and map server live (online.conf in the
/// config folder), the embedded backend when none is configured, and the per-frame network pump.
#include <memory>

#include "engine/scene/EngineSystem.h"
#include "online/OnlineSettings.h"

namespace isles {

namespace backend {
class Backend;
}

/// Advances every network transfer once a frame, after Update and before the routines resume.
class NetPollSystem : public EngineSystem {
public:
    void AfterUpdate() override;
};

class OnlineServices {
public:
    /// Reads the settings and, for whatever is not configured, starts the embedded backend.
    explicit OnlineServices(bool startEmbedded = true);
    ~OnlineServices();
    const OnlineSettings& settings() const { return settings_; }
    /// True when the embedded backend serves some of the services.
    bool embedded() const { return backend_ != nullptr; }

private:
    OnlineSettings settings_;
    std::unique_ptr<backend::Backend> backend_;
};

}  // namespace isles
