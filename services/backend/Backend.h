#pragma once
/// isles-backend: the sign-in, database and map-server subsets on one address, run in-process or as a program.
#include "services/backend/BackendConfig.h"

#include <memory>
#include <string>

namespace isles::backend {

/// One server; Start() binds and serves on a thread of its own until Stop() or destruction.
class Backend {
public:
    explicit Backend(BackendConfig config);
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    /// Opens the database, binds and starts serving; false (logged) when any step fails.
    bool Start();
    /// Stops serving and waits for the server thread.
    void Stop();
    /// True while serving.
    bool Running() const;
    /// The bound port.
    int Port() const;
    /// "http://127.0.0.1:PORT" or "https://HOST:PORT", no trailing slash.
    std::string BaseUrl() const;

private:
    bool Prepare();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Starts the backend the game uses when no remote service is configured: loopback, a free port,
/// its database "backend.sqlite" in dataFolder. Null (logged) when it cannot start.
std::unique_ptr<Backend> StartEmbedded(const std::string& dataFolder);

}  // namespace isles::backend
