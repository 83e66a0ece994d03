#pragma once
/// What every route of a running backend shares.
#include "services/backend/BackendConfig.h"
#include "services/backend/BackendStore.h"
#include "services/backend/PasswordHasher.h"
#include "services/backend/SignInThrottle.h"
#include "services/backend/TokenSigner.h"

#include <mutex>

namespace isles::backend {

/// Settings, storage and crypto of one server.
struct BackendContext {
    BackendConfig config;
    BackendStore& store;
    TokenSigner signer;
    PasswordHasher hasher;
    bool https = false;
    /// Failed sign-ins of both sign-in services.
    SignInThrottle throttle{config.signInThrottle};
    /// Held by every database write, so a conditional write compares and writes in one step.
    std::mutex treeWrites{};
    /// A hash at the configured cost that no password matches: an unknown name is checked against
    /// it, so the answer takes as long as for a known one.
    std::string unknownUserHash = hasher.Hash(TokenSigner::RandomToken()).value_or("");
};

}  // namespace isles::backend
