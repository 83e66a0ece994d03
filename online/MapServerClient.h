#pragma once
/// The creative map server's five form posts and the answer texts the game relies on.
#include "engine/net/HttpClient.h"

#include <cstdint>
#include <memory>
#include <string>

namespace isles {

/// A map server answer that arrived; `success` says whether the whole body is the expected text.
struct MapServerAnswer {
    long status = 0;
    std::string body;
    bool success = false;
    /// The id the server gave a newly published map ("Map-Id" header), 0 when it sent none.
    int64_t mapId = 0;
};

/// Posts forms to a map server; keeps its cookies (the session after a login) for later posts.
class MapServerClient {
public:
    static constexpr const char* kLoginSuccess = "Login Success";
    static constexpr const char* kRegisterSuccess = "New record created successfully";
    static constexpr const char* kPublishUpdated = "Map updated successfully";
    static constexpr const char* kPublishCreated = "Map Published:)";

    /// baseUrl is the folder holding the scripts ("https://host/maps/").
    explicit MapServerClient(std::string baseUrl, std::shared_ptr<net::HttpClient> http = nullptr);

    /// "Login.php": UserName, Password.
    net::Task<MapServerAnswer> Login(const std::string& userName, const std::string& password);
    /// "Register.php": UserName, Password, Email.
    net::Task<MapServerAnswer> Register(const std::string& userName, const std::string& password,
                                        const std::string& email);
    /// "PublishMap.php": UserName, MapName, MapData, Id.
    net::Task<MapServerAnswer> Publish(const std::string& userName, const std::string& mapName,
                                       const std::string& mapData, int64_t id);
    /// "DeleteMap.php": MapId. Any answer counts as done; the body is for the log.
    net::Task<MapServerAnswer> Delete(int64_t mapId);
    /// "DownloadSpecificMap.php": Id. The body is the map file's text.
    net::Task<MapServerAnswer> Download(int64_t id);

private:
    net::Task<MapServerAnswer> Post(const std::string& script, const std::vector<net::NameValue>& fields,
                                    std::vector<std::string> successTexts, bool anyBody);
    std::string baseUrl_;
    std::shared_ptr<net::HttpClient> http_;
};

}  // namespace isles
