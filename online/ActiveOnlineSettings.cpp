/*
 * Holds one process-wide optional settings value in a function-local static, built on first use
 * and empty until Set replaces it.
 */
#include "online/ActiveOnlineSettings.h"

namespace isles {
namespace {
std::optional<OnlineSettings>& Slot() {
    static std::optional<OnlineSettings> settings;
    return settings;
}
}  // namespace

void ActiveOnlineSettings::Set(std::optional<OnlineSettings> settings) { Slot() = std::move(settings); }
const std::optional<OnlineSettings>& ActiveOnlineSettings::Get() { return Slot(); }

}  // namespace isles
