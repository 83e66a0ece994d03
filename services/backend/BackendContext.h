#pragma once
/// What every route of a running backend shares.
#include "services/backend/BackendConfig.h"
#include "services/backend/BackendStore.h"
#include "services/backend/PasswordHasher.h"
#include "services/backend/TokenSigner.h"

namespace isles::backend {

/// Settings, storage and crypto of one server.
struct BackendContext {
    BackendConfig config;
    BackendStore& store;
    TokenSigner signer;
    PasswordHasher hasher;
    bool https = false;
};

}  // namespace isles::backend
