/*
 * Posts forms to the scripts of a map server and turns each reply into a MapServerAnswer. The
 * public calls differ only in script, fields and accepted texts; Post does the rest. A transport
 * error or a non-success HTTP status fails the task, while an unexpected text with a success
 * status completes it with success false, so a caller has to look at both.
 */
#include "online/MapServerClient.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace isles {

MapServerClient::MapServerClient(std::string baseUrl, std::shared_ptr<net::HttpClient> http)
    : baseUrl_(std::move(baseUrl)), http_(http ? std::move(http) : std::make_shared<net::HttpClient>()) {
    if (!baseUrl_.empty() && baseUrl_.back() != '/') baseUrl_ += '/';
}

net::Task<MapServerAnswer> MapServerClient::Post(const std::string& script, const std::vector<net::NameValue>& fields,
                                                 std::vector<std::string> successTexts, bool anyBody) {
    return http_->PostForm(baseUrl_ + script, fields)
        .Then<MapServerAnswer>([successTexts = std::move(successTexts), anyBody](
                                   const net::HttpTask& t, const net::TaskCompleter<MapServerAnswer>& out) {
            if (t.Failed()) return out.Fail(t.Error());
            const net::HttpResponse& r = t.Value();
            if (!r.IsSuccess()) {
                std::string body = r.body.substr(0, 200);
                return out.Fail({body.empty() ? fmt::format("HTTP error {}", r.status)
                                              : fmt::format("HTTP error {}: {}", r.status, body),
                                 static_cast<int>(r.status)});
            }
            MapServerAnswer answer;
            answer.status = r.status;
            answer.body = r.body;
            // The whole body must match: "Login Success\n" is not a success.
            answer.success =
                anyBody || std::find(successTexts.begin(), successTexts.end(), r.body) != successTexts.end();
            // The id counts only when the whole header is a positive integer: "42" gives 42, while
            // "42x", "-1" or no header leaves 0.
            std::string id = r.Header("Map-Id");
            int64_t value = 0;
            auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), value);
            if (!id.empty() && ec == std::errc() && end == id.data() + id.size() && value > 0) answer.mapId = value;
            out.Succeed(std::move(answer));
        });
}

net::Task<MapServerAnswer> MapServerClient::Login(const std::string& userName, const std::string& password) {
    return Post("Login.php", {{"UserName", userName}, {"Password", password}}, {kLoginSuccess}, false);
}

net::Task<MapServerAnswer> MapServerClient::Register(const std::string& userName, const std::string& password,
                                                     const std::string& email) {
    return Post("Register.php", {{"UserName", userName}, {"Password", password}, {"Email", email}},
                {kRegisterSuccess}, false);
}

net::Task<MapServerAnswer> MapServerClient::Publish(const std::string& userName, const std::string& mapName,
                                                    const std::string& mapData, int64_t id) {
    // Both texts are a success; the body tells an update from a new map.
    return Post("PublishMap.php",
                {{"UserName", userName}, {"MapName", mapName}, {"MapData", mapData}, {"Id", std::to_string(id)}},
                {kPublishUpdated, kPublishCreated}, false);
}

net::Task<MapServerAnswer> MapServerClient::Delete(int64_t mapId) {
    // Any text passes, but a non-success HTTP status still fails the task.
    return Post("DeleteMap.php", {{"MapId", std::to_string(mapId)}}, {}, true);
}

net::Task<MapServerAnswer> MapServerClient::Download(int64_t id) {
    // There is no fixed text to compare with, so success speaks only for the HTTP status, not for
    // the body being a map.
    return Post("DownloadSpecificMap.php", {{"Id", std::to_string(id)}}, {}, true);
}

}  // namespace isles
