/*
 * Runs the HTTP server that carries the sign-in, map-server and database routes. Prepare opens the
 * store, builds the context the routes share, chooses HTTP or HTTPS and binds the port; Start then
 * listens on a second thread and returns once the server is up. Stop ends the listening and joins
 * that thread, and the destructor calls it too. StartEmbedded wraps this for a server inside the
 * game's own process.
 */
#include "services/backend/Backend.h"

#include "engine/core/Debug.h"
#include "engine/net/UrlPolicy.h"
#include "services/backend/AuthApi.h"
#include "services/backend/BackendContext.h"
#include "services/backend/DatabaseApi.h"
#include "services/backend/MapServerApi.h"

#include <httplib.h>
#include <sodium.h>

#include <sys/stat.h>

#include <thread>

namespace isles::backend {

// Order matters: members are destroyed from the bottom up, so the server, whose routes refer to
// ctx, goes before ctx and the store.
struct Backend::Impl {
    BackendConfig config;
    std::unique_ptr<BackendStore> store;
    std::unique_ptr<BackendContext> ctx;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
};

Backend::Backend(BackendConfig config) : impl_(std::make_unique<Impl>()) { impl_->config = std::move(config); }

// The thread has to be joined before Impl goes, since destroying a joinable std::thread ends the
// program.
Backend::~Backend() { Stop(); }

bool Backend::Prepare() {
    Impl& m = *impl_;
    // Stop leaves server set, so an object that was once prepared successfully cannot be started
    // again.
    if (m.server) return false;
    // A repeated call returns 1 rather than 0, so only a negative result is a failure.
    if (sodium_init() < 0) {
        Debug::LogError("isles-backend: libsodium failed to start");
        return false;
    }
    const bool https = !m.config.certFile.empty() && !m.config.keyFile.empty();
    if (!https && !net::UrlPolicy::IsLoopbackHost(m.config.host)) {
        Debug::LogErrorf("isles-backend: {} is not a loopback address; serving it needs a certificate (--cert, --key)",
                         m.config.host);
        return false;
    }
    m.store = std::make_unique<BackendStore>(m.config.databasePath);
    if (!m.store->Ok()) return false;
    PasswordHasher hasher(m.config.hashOpsLimit, m.config.hashMemLimit, m.config.onPasswordCheck);
    // The values are matched to the context's members by position and must keep their order.
    m.ctx.reset(new BackendContext{m.config, *m.store, TokenSigner(m.store->Secret("token_key", 32)), std::move(hasher),
                                   https});
    if (https) {
        auto ssl = std::make_unique<httplib::SSLServer>(m.config.certFile.c_str(), m.config.keyFile.c_str());
        if (!ssl->is_valid()) {
            Debug::LogErrorf("isles-backend: cannot load certificate {} or key {}", m.config.certFile,
                             m.config.keyFile);
            return false;
        }
        m.server = std::move(ssl);
    } else {
        m.server = std::make_unique<httplib::Server>();
    }
    httplib::Server& s = *m.server;
    s.set_tcp_nodelay(true);
    s.set_payload_max_length(m.config.maxBodyBytes);
    // At least one worker, or accepted connections would never be served.
    int threads = std::max(1, m.config.threads);
    s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    s.set_read_timeout(10, 0);
    s.set_keep_alive_timeout(m.config.keepAliveSeconds);
    AuthApi::Install(s, *m.ctx);
    MapServerApi::Install(s, *m.ctx);
    DatabaseApi::Install(s, *m.ctx);
    // Port 0 lets the system pick a free port, and m.port takes the number it chose; a failed bind
    // gives -1 either way.
    m.port = m.config.port == 0 ? s.bind_to_any_port(m.config.host)
                                : (s.bind_to_port(m.config.host, m.config.port) ? m.config.port : -1);
    if (m.port <= 0) {
        Debug::LogErrorf("isles-backend: cannot bind {}:{}", m.config.host, m.config.port);
        // Clearing server lets a later Start try again.
        m.server.reset();
        return false;
    }
    return true;
}

bool Backend::Start() {
    if (!Prepare()) return false;
    httplib::Server* server = impl_->server.get();
    // The port is already bound, so the thread only has to listen. The raw pointer stays valid
    // because Stop joins the thread before the server is destroyed.
    impl_->thread = std::thread([server] { server->listen_after_bind(); });
    while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void Backend::Stop() {
    if (!impl_->server) return;
    impl_->server->stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

bool Backend::Running() const { return impl_->server && impl_->server->is_running(); }

int Backend::Port() const { return impl_->port; }

std::string Backend::BaseUrl() const {
    const BackendConfig& c = impl_->config;
    std::string host = c.host;
    if (host == "0.0.0.0") host = "127.0.0.1";
    if (host == "::") host = "::1";
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    bool https = !c.certFile.empty() && !c.keyFile.empty();
    return std::string(https ? "https://" : "http://") + host + ":" + std::to_string(impl_->port);
}

// The folder must already exist: chmod does not create it, so a missing one ends in null.
std::unique_ptr<Backend> StartEmbedded(const std::string& dataFolder) {
    // The database holds the token signing key: the folder it sits in is this user's alone.
    if (chmod(dataFolder.c_str(), 0700) != 0) {
        Debug::LogErrorf("Local online service: cannot make {} private", dataFolder);
        return nullptr;
    }
    BackendConfig config;
    config.databasePath = dataFolder + "/backend.sqlite";
    config.threads = 2;
    auto backend = std::make_unique<Backend>(config);
    if (!backend->Start()) return nullptr;
    Debug::Logf("Local online service started at {}", backend->BaseUrl());
    return backend;
}

}  // namespace isles::backend
