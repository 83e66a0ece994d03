#pragma once
/// Where this run's online services are, once the app has decided (configured or embedded).
#include <optional>

#include "online/OnlineSettings.h"

namespace isles {

class ActiveOnlineSettings {
public:
    /// Set by the app after it read online.conf and started what is missing; nothing clears it.
    static void Set(std::optional<OnlineSettings> settings);
    /// The settings of this run, or nothing when no service is available.
    static const std::optional<OnlineSettings>& Get();
};

}  // namespace isles
