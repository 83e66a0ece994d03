/*
 * Reads and writes JSON values of a realtime database over REST, in the name of the user that the
 * AuthService holds. The setters go through Put and the reads straight to Send, which encodes the
 * path, requires a signed-in user and renews a token close to its end before the request goes out.
 * Replies are parsed through AnswerParser::Run and handed on by Deliver. The AuthService is kept
 * by reference and has to outlive this object.
 */
#include "online/RestDatabase.h"

#include "online/AnswerParser.h"
#include "online/DatabaseOrder.h"

#include <nlohmann/json.hpp>

#include <chrono>

namespace isles {
namespace {

using nlohmann::json;

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The limit counts bytes, so 400 two-byte UTF-8 letters (800 bytes) are refused. "/" needs no test
// because EncodePath has already split on it.
bool ValidKey(const std::string& key) {
    if (key.empty() || key.size() > 768) return false;
    // With a signed char, bytes above 0x7f would be negative and fail the control character test,
    // which would refuse non-ASCII names.
    for (unsigned char c : key)
        if (c < 0x20 || c == 0x7f || c == '.' || c == '#' || c == '$' || c == '[' || c == ']') return false;
    return true;
}

// Names the snapshot: "users/ab" gives "ab", a path without a slash gives itself, and one ending
// in a slash gives an empty key.
std::string LastSegment(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The database answers {"error": "..."} on refusals.
net::TaskError AnswerError(const net::HttpResponse& r) {
    json body = json::parse(r.body, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_string())
        return {body["error"].get<std::string>(), static_cast<int>(r.status)};
    return {"database answered HTTP " + std::to_string(r.status), static_cast<int>(r.status)};
}

template <typename T> void Deliver(ParseOutcome<T>&& parsed, const net::TaskCompleter<T>& out) {
    // Returns before std::get, which would throw while the outcome holds an error.
    if (auto* error = std::get_if<net::TaskError>(&parsed)) return out.Fail(std::move(*error));
    out.Succeed(std::move(std::get<T>(parsed)));
}

}  // namespace

RestDatabase::RestDatabase(OnlineSettings settings, AuthService& auth, std::shared_ptr<net::HttpClient> http)
    : settings_(std::move(settings)),
      auth_(auth),
      http_(http ? std::move(http) : std::make_shared<net::HttpClient>(net::HttpClient::Options{settings_.caFile})) {}

// Escapes each segment by itself so that the slashes stay separators. Empty segments are dropped:
// "/users//ab/" gives "/users/ab", and an empty path gives "". One invalid segment rejects the
// whole path.
std::optional<std::string> RestDatabase::EncodePath(const std::string& path) {
    std::string out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = std::min(path.find('/', start), path.size());
        std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty()) {
            if (end == path.size()) break;
            continue;
        }
        if (!ValidKey(part)) return std::nullopt;
        out += "/" + net::HttpClient::Escape(part);
    }
    return out;
}

net::Task<net::HttpResponse> RestDatabase::Send(const std::string& method, const std::string& path, std::string query,
                                                std::string body, std::vector<net::NameValue> headers) {
    auto encoded = EncodePath(path);
    // An invalid path or a missing user fails the task before any request is made.
    if (!encoded) return net::HttpTask::FromError({"invalid database path", 0});
    const AuthUser* user = auth_.CurrentUser();
    if (!user) return net::HttpTask::FromError({"not signed in", 0});
    std::string base = settings_.databaseUrl + *encoded + ".json?" + query;
    std::shared_ptr<net::HttpClient> http = http_;
    // Captures copies and not this, because after a token refresh it runs later than Send itself.
    auto send = [http, method, base, body, headers](const std::string& token) {
        net::HttpRequest request;
        request.headers = headers;
        request.method = method;
        // Without a query the base ends in "?" and auth follows directly; after an orderBy query
        // it needs "&".
        request.url = base + (base.back() == '?' ? "" : "&") + "auth=" + net::HttpClient::Escape(token);
        if (method != "GET") {
            request.headers.push_back({"Content-Type", "application/json"});
            request.body = body;
        }
        return http->Send(request);
    };
    // The margin keeps a token from running out on the way: with 300 seconds left the request goes
    // out at once, with 45 the token is refreshed first.
    if (user->expiresAt > Now() + 60) return send(user->idToken);
    return auth_.RefreshToken().Then<net::HttpResponse>(
        [send](const net::Task<AuthUser>& refreshed, const net::TaskCompleter<net::HttpResponse>& out) {
            if (refreshed.Failed()) return out.Fail({"token refresh failed: " + refreshed.Error().message, 0});
            net::HttpTask inner = send(refreshed.Value().idToken);
            // The second request starts inside this callback, so a copy of its task is handed to
            // out and its result is passed on below.
            out.KeepAlive(std::make_shared<net::HttpTask>(inner));
            inner.OnComplete([out](const net::HttpTask& t) {
                if (t.Succeeded()) out.Succeed(t.Value());
                else out.Fail(t.Error());
            });
        });
}

net::Task<net::Unit> RestDatabase::Put(const std::string& path, std::string body) {
    return Send("PUT", path, "", std::move(body))
        .Then<net::Unit>([](const net::HttpTask& t, const net::TaskCompleter<net::Unit>& out) {
            if (t.Failed()) return out.Fail(t.Error());
            AnswerParser::Run(
                t, out,
                [](const net::HttpResponse& r) -> ParseOutcome<net::Unit> {
                    if (!r.IsSuccess()) return AnswerError(r);
                    return net::Unit{};
                },
                Deliver<net::Unit>);
        });
}

net::Task<net::Unit> RestDatabase::SetString(const std::string& path, const std::string& value) {
    // dump adds quotes and escapes, so the text 5 is sent as "5" and stays a string. It throws on
    // text that is not valid UTF-8.
    return Put(path, json(value).dump());
}

net::Task<net::Unit> RestDatabase::SetInt(const std::string& path, int64_t value) {
    return Put(path, json(value).dump());
}

net::Task<DataSnapshot> RestDatabase::Get(const std::string& path) {
    std::string key = LastSegment(path);
    return Send("GET", path, "", "").Then<DataSnapshot>(
        [key](const net::HttpTask& t, const net::TaskCompleter<DataSnapshot>& out) {
            if (t.Failed()) return out.Fail(t.Error());
            AnswerParser::Run(
                t, out,
                [key](const net::HttpResponse& r) -> ParseOutcome<DataSnapshot> {
                    if (!r.IsSuccess()) return AnswerError(r);
                    json parsed = json::parse(r.body, nullptr, false);
                    // Only unparsable text fails. The JSON null that the database sends for an
                    // empty path is a valid value and goes on to the snapshot.
                    if (parsed.is_discarded()) return net::TaskError{"malformed database answer", 0};
                    return DataSnapshot::FromValue(key, std::move(parsed));
                },
                Deliver<DataSnapshot>);
        });
}

net::Task<DataSnapshot> RestDatabase::GetOrderedByChild(const std::string& path, const std::string& child) {
    // Used only as a check; the encoded path is dropped because the child name travels in the
    // query.
    if (!EncodePath(child)) return net::Task<DataSnapshot>::FromError({"invalid child name", 0});
    std::string key = LastSegment(path);
    // orderBy expects a JSON string, so kills is first quoted as "kills" and the quotes are then
    // escaped for the URL.
    std::string query = "orderBy=" + net::HttpClient::Escape(json(child).dump());
    return Send("GET", path, query, "").Then<DataSnapshot>(
        [key, child](const net::HttpTask& t, const net::TaskCompleter<DataSnapshot>& out) {
            if (t.Failed()) return out.Fail(t.Error());
            AnswerParser::Run(
                t, out,
                [key, child](const net::HttpResponse& r) -> ParseOutcome<DataSnapshot> {
                    if (!r.IsSuccess()) return AnswerError(r);
                    json parsed = json::parse(r.body, nullptr, false);
                    if (parsed.is_discarded()) return net::TaskError{"malformed database answer", 0};
                    // REST answers come unordered: sort here the way the database orders a query.
                    std::vector<std::string> order = DatabaseOrder::ByChild(parsed, child);
                    // parsed is moved away here, so the order has to be worked out before this
                    // line.
                    return DataSnapshot::FromValue(key, std::move(parsed)).WithChildOrder(std::move(order));
                },
                Deliver<DataSnapshot>);
        });
}

}  // namespace isles
