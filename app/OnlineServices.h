#pragma once
/// The game's online services: where sign-in, database and map server live (online.conf in the
/// config folder), the embedded backend when none is configured, and the per-frame network pump.
#include <future>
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
    /// Reads the settings and, for whatever is not configured, starts the embedded backend on a
    /// worker thread (it opens its database and binds its port while the first frame draws).
    explicit OnlineServices(bool startEmbedded = true);
    ~OnlineServices();
    /// Waits for the embedded backend and makes the settings the active ones; call it before
    /// anything goes online (again: no effect).
    void FinishStart();
    const OnlineSettings& settings() const { return settings_; }
    /// True when the embedded backend serves some of the services (after FinishStart).
    bool embedded() const { return backend_ != nullptr; }

private:
    OnlineSettings settings_;
    std::future<std::unique_ptr<backend::Backend>> starting_;
    std::unique_ptr<backend::Backend> backend_;
    bool started_ = false;
};

}  // namespace isles
