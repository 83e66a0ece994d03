#pragma once
/// The realtime database REST subset: GET, PUT, PATCH, DELETE on ".json" paths, ordered queries.
namespace httplib {
class Server;
}

namespace isles::backend {

struct BackendContext;

/// Reading needs a valid ID token; a user writes only below "users"/own uid.
class DatabaseApi {
public:
    /// Adds the routes to server (after every other route: it matches any ".json" path); ctx must outlive it.
    static void Install(httplib::Server& server, BackendContext& ctx);
};

}  // namespace isles::backend
