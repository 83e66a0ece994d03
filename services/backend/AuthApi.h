#pragma once
/// The sign-in REST subset, at the paths of the hosted service's local auth emulator.
namespace httplib {
class Server;
}

namespace isles::backend {

struct BackendContext;

/// accounts:signUp, accounts:signInWithPassword, accounts:update and the secure-token refresh.
class AuthApi {
public:
    /// Adds the routes to server; ctx must outlive it.
    static void Install(httplib::Server& server, BackendContext& ctx);
};

}  // namespace isles::backend
