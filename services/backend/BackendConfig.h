#pragma once
/// Settings of one isles-backend server.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "services/backend/SignInThrottle.h"

namespace isles::backend {

/// Where and how the backend serves.
struct BackendConfig {
    /// Address to bind; loopback unless the server is meant for a LAN.
    std::string host = "127.0.0.1";
    /// Port; 0 picks a free one.
    int port = 0;
    /// SQLite file (":memory:" for a throw-away server).
    std::string databasePath = ":memory:";
    /// PEM certificate and key; both set serves HTTPS. Without them only loopback addresses are allowed.
    std::string certFile;
    std::string keyFile;
    /// Accepted API key; empty accepts any (like the local auth emulator).
    std::string apiKey;
    /// argon2id cost; tests lower it to libsodium's minimum to stay fast.
    uint64_t hashOpsLimit = 2;    // crypto_pwhash_OPSLIMIT_INTERACTIVE
    size_t hashMemLimit = 64u << 20;  // crypto_pwhash_MEMLIMIT_INTERACTIVE
    /// Lifetime of an ID token.
    std::chrono::seconds tokenLifetime{3600};
    /// Lifetime of a map-server session.
    std::chrono::seconds sessionLifetime{86400};
    /// Request bodies above this are refused.
    size_t maxBodyBytes = 1u << 20;
    /// How long an idle keep-alive connection is held; stopping waits for idle connections to end.
    int keepAliveSeconds = 1;
    /// Worker threads.
    int threads = 8;
    /// Failed sign-ins allowed per account and per client address.
    SignInThrottleSettings signInThrottle;
    /// Lifetime of a refresh token; expired ones are pruned at the next sign-in.
    std::chrono::seconds refreshTokenLifetime{30 * 86400};
    /// Called on a server thread with the stored hash before each password check; lets tests see the work done.
    std::function<void(const std::string& hash)> onPasswordCheck;
};

}  // namespace isles::backend
