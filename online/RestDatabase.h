#pragma once
/// RealtimeDatabase over the hosted database's REST protocol (".json" paths, auth= tokens).
#include "engine/net/HttpClient.h"
#include "online/AuthService.h"
#include "online/OnlineSettings.h"
#include "online/RealtimeDatabase.h"

#include <memory>
#include <optional>

namespace isles {

/// Reads and writes as the signed-in user of auth, refreshing the token when it is about to expire.
class RestDatabase : public RealtimeDatabase {
public:
    /// Uses settings' databaseUrl; auth must outlive this database.
    RestDatabase(OnlineSettings settings, AuthService& auth, std::shared_ptr<net::HttpClient> http = nullptr);

    net::Task<net::Unit> SetString(const std::string& path, const std::string& value) override;
    net::Task<net::Unit> SetInt(const std::string& path, int64_t value) override;
    net::Task<DataSnapshot> Get(const std::string& path) override;
    net::Task<DataSnapshot> GetOrderedByChild(const std::string& path, const std::string& child) override;
    net::Task<std::string> TransactString(const std::string& path,
                                          std::function<std::string(const std::string&)> update) override;

    /// The URL path of a database path, or nothing when a segment is not a valid key.
    static std::optional<std::string> EncodePath(const std::string& path);

private:
    net::Task<net::HttpResponse> Send(const std::string& method, const std::string& path, std::string query,
                                      std::string body, std::vector<net::NameValue> headers = {});
    net::Task<net::Unit> Put(const std::string& path, std::string json);
    OnlineSettings settings_;
    AuthService& auth_;
    std::shared_ptr<net::HttpClient> http_;
};

}  // namespace isles
