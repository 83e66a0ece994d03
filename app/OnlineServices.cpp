#include "app/OnlineServices.h"

#include "engine/core/Debug.h"
#include "engine/net/Poll.h"
#include "engine/platform/Paths.h"
#include "online/ActiveOnlineSettings.h"
#include "services/backend/Backend.h"

namespace isles {

void NetPollSystem::AfterUpdate() { net::Poll(); }

OnlineServices::OnlineServices(bool startEmbedded)
    : settings_(OnlineSettings::Load(OnlineSettings::DefaultPath()).value_or(OnlineSettings{})) {
    if (settings_.HasRemoteAccounts() && settings_.HasRemoteMapServer()) {
        Debug::Log("online: using the configured services");
        ActiveOnlineSettings::Set(settings_);
        return;
    }
    if (!startEmbedded) {
        Debug::Log("online: no services configured; the embedded server is off for this run");
        return;
    }
    backend_ = backend::StartEmbedded(Paths::DataFolder());
    if (backend_) {
        settings_.FillMissingFrom(OnlineSettings::ForBackend(backend_->BaseUrl()));
        Debug::Logf("online: embedded server at {}", backend_->BaseUrl());
    }
    ActiveOnlineSettings::Set(settings_);
}

OnlineServices::~OnlineServices() = default;

}  // namespace isles
