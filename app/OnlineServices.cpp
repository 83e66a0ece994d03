/*
 * Chooses between the services named in the settings and an embedded backend that is started on a
 * worker thread. FinishStart later collects that backend, fills the gaps in the settings and
 * publishes them, so nothing may go online before it.
 */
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
        return;
    }
    if (!startEmbedded) {
        Debug::Log("online: no services configured; the embedded server is off for this run");
        return;
    }
    starting_ = std::async(std::launch::async, [folder = Paths::DataFolder()] { return backend::StartEmbedded(folder); });
}

void OnlineServices::FinishStart() {
    if (started_) return;
    started_ = true;
    if (starting_.valid()) {
        // get() leaves the future invalid, so the destructor then has nothing to wait for. A null
        // backend leaves the gaps unfilled, yet the settings still become active.
        backend_ = starting_.get();
        if (backend_) {
            settings_.FillMissingFrom(OnlineSettings::ForBackend(backend_->BaseUrl()));
            Debug::Logf("online: embedded server at {}", backend_->BaseUrl());
        }
    } else if (!(settings_.HasRemoteAccounts() && settings_.HasRemoteMapServer())) {
        // Something is unconfigured and no embedded start ran.
        return;
    }
    ActiveOnlineSettings::Set(settings_);
}

OnlineServices::~OnlineServices() {
    if (starting_.valid()) starting_.wait();
}

}  // namespace isles
