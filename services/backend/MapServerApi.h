#pragma once
/// The creative map server's form-post scripts.
namespace httplib {
class Server;
}

namespace isles::backend {

struct BackendContext;

/// Login.php, Register.php, PublishMap.php, DeleteMap.php, DownloadSpecificMap.php. Publishing and
/// deleting need the session cookie that "Login Success" sets, and only the map's owner may do either.
class MapServerApi {
public:
    /// Name of the session cookie.
    static constexpr const char* kSessionCookie = "isles_session";
    /// Adds the routes to server; ctx must outlive it.
    static void Install(httplib::Server& server, BackendContext& ctx);
};

}  // namespace isles::backend
