/*
 * Serves the JSON tree of BackendStore over HTTP. Each request passes through Handle, which splits
 * the URL path, identifies the caller from the token and then either answers a read through Get or
 * takes the shared write lock. Writes are checked for well-formed keys, for ownership and for the
 * permitted record fields before anything reaches the store. Reads are open to any caller with a
 * valid token and may be trimmed by an order and a limit.
 */
#include "services/backend/DatabaseApi.h"

#include "online/DatabaseOrder.h"
#include "services/backend/BackendContext.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sodium.h>

#include <charconv>
#include <chrono>

namespace isles::backend {
namespace {

using nlohmann::json;
using Path = std::vector<std::string>;

// Counts levels from the root, the request path included, and so also bounds the recursion over a
// value that is stored.
constexpr size_t kMaxDepth = 32;

void SendError(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    res.set_content(json({{"error", message}}).dump(), "application/json");
}

// The slash must be refused because the store joins keys with it. Refusing '$' keeps the orderBy
// words $key and $value apart from child names. Bytes from 0x80 up pass, so UTF-8 keys work; the
// limit of 768 is in bytes.
bool ValidKey(const std::string& key) {
    if (key.empty() || key.size() > 768) return false;
    for (unsigned char c : key)
        if (c < 0x20 || c == 0x7f || c == '.' || c == '#' || c == '$' || c == '[' || c == ']' || c == '/')
            return false;
    return true;
}

// "users/u1" gives two segments and empty text gives the empty path, the root. A leading, trailing
// or doubled slash produces an empty segment and so nullopt.
std::optional<Path> SplitPath(const std::string& text) {
    Path path;
    size_t start = 0;
    // The bound is inclusive so that the empty segment after a trailing slash is still seen and
    // refused.
    while (start <= text.size()) {
        size_t end = std::min(text.find('/', start), text.size());
        std::string part = text.substr(start, end - start);
        start = end + 1;
        // An empty segment ("a//b", or "%2F" decoded) would silently address the parent.
        if (part.empty() && text.empty()) break;
        if (!ValidKey(part)) return std::nullopt;
        path.push_back(std::move(part));
    }
    if (path.size() > kMaxDepth) return std::nullopt;
    return path;
}

// depth is the level at which value will sit, not zero: a body put at a path of two segments may
// nest 30 levels further. Array items use up a level just as object members do, since the store
// turns both into path segments.
bool ValidTree(const json& value, size_t depth) {
    if (depth > kMaxDepth) return false;
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            if (!ValidKey(it.key()) || !ValidTree(it.value(), depth + 1)) return false;
    } else if (value.is_array()) {
        for (const json& item : value)
            if (!ValidTree(item, depth + 1)) return false;
    }
    return true;
}

// The token comes from the "auth" query parameter. The system clock is used because Verify is
// given seconds since the epoch.
std::optional<std::string> Caller(BackendContext& ctx, const httplib::Request& req) {
    int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                      std::chrono::system_clock::now().time_since_epoch()).count();
    auto claims = ctx.signer.Verify(req.get_param_value("auth"), now);
    if (!claims) return std::nullopt;
    return claims->uid;
}

// A user owns exactly "users"/uid and everything below it.
bool MayWrite(const Path& path, const std::string& uid) {
    // The size test comes first and keeps both indexes in range. It also turns down writes at the
    // root or at "users", which would reach other accounts' records.
    return path.size() >= 2 && path[0] == "users" && path[1] == uid;
}

// The fields a user record may hold, each with its one type; anything else is refused.
bool ValidField(const std::string& name, const json& value) {
    // Null deletes the field, so it is accepted whatever the name.
    if (value.is_null()) return true;
    if (name == "username" || name == "Likes" || name == "MapData") return value.is_string();
    // "MapData" has seven characters, so index 7 is the digit: MapData1 to MapData4 pass, MapData5
    // and MapData12 do not.
    if (name.size() == 8 && name.starts_with("MapData") && name[7] >= '1' && name[7] <= '4') return value.is_string();
    // A number written with a fraction is parsed as floating point, so 3 is accepted and 3.0 is
    // refused.
    if (name == "xp" || name == "kills" || name == "deaths") return value.is_number_integer();
    return false;
}

// A write of value at path (below "users"/uid) keeps the record to its fields.
bool ValidRecordWrite(const Path& path, const json& value) {
    if (path.size() == 2) {
        if (value.is_null()) return true;
        if (!value.is_object()) return false;
        for (auto it = value.begin(); it != value.end(); ++it)
            if (!ValidField(it.key(), it.value())) return false;
        return true;
    }
    // A path of three segments names one field. The fields are scalars, so a longer path has
    // nothing to address and is refused.
    return path.size() == 3 && ValidField(path[2], value);
}

// The version tag of a value, for conditional writes.
std::string ETagOf(const json& value) {
    // nlohmann's json keeps object keys sorted, so equal trees give equal text and equal tags
    // whatever order they were sent in. An absent value is tagged as "null", which lets a client
    // make a write depend on nothing being there.
    const std::string text = value.dump();
    unsigned char hash[16];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(text.data()), text.size(), nullptr, 0);
    std::string hex(sizeof hash * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), hash, sizeof hash);
    hex.pop_back();
    return hex;
}

// bad is set but never cleared, so one flag can cover several calls; the returned number means
// nothing once it is set. from_chars takes no sign for an unsigned type, so "-1" fails, and so do
// "10x", an empty value and a number too large for size_t.
std::optional<size_t> Limit(const httplib::Request& req, const char* name, bool& bad) {
    if (!req.has_param(name)) return std::nullopt;
    std::string text = req.get_param_value(name);
    size_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) bad = true;
    return value;
}

void Get(BackendContext& ctx, const Path& path, const httplib::Request& req, httplib::Response& res) {
    json value = ctx.store.Read(path);
    bool bad = false;
    auto first = Limit(req, "limitToFirst", bad), last = Limit(req, "limitToLast", bad);
    if (bad) return SendError(res, 400, "limitToFirst and limitToLast must be non-negative integers");
    if (first && last) return SendError(res, 400, "Only one of limitToFirst and limitToLast may be given");
    if (req.has_param("orderBy")) {
        // The parameter is JSON itself, so the name has to arrive in quotes: "xp" with them, not
        // bare xp.
        json order = json::parse(req.get_param_value("orderBy"), nullptr, false);
        if (!order.is_string()) return SendError(res, 400, "orderBy must be a valid JSON encoded path");
        std::string by = order.get<std::string>();
        // The order just decides which children a limit keeps, as a JSON object carries no order
        // of its own. Without a limit, or for a scalar, the value goes out whole.
        if (value.is_object() && (first || last)) {
            std::vector<std::string> keys;
            if (by == "$key") keys = DatabaseOrder::ByKey(value);
            else if (by == "$value") keys = DatabaseOrder::ByValue(value);
            else if (!SplitPath(by) || SplitPath(by)->empty())
                return SendError(res, 400, "orderBy must be a valid JSON encoded path");
            else keys = DatabaseOrder::ByChild(value, by);
            // With five keys and limitToLast=2, n is 2 and from is 3, so the last two stay. The
            // min lets a limit above the number of children keep them all.
            size_t n = std::min(keys.size(), first ? *first : *last);
            size_t from = first ? 0 : keys.size() - n;
            json kept = json::object();
            for (size_t i = from; i < from + n; ++i) kept[keys[i]] = std::move(value[keys[i]]);
            value = std::move(kept);
        }
    } else if (first || last) {
        return SendError(res, 400, "orderBy must be defined when other query parameters are defined");
    }
    // Computed after any limit was applied, so the tag describes the value actually sent.
    if (req.get_header_value("X-Firebase-ETag") == "true") res.set_header("ETag", ETagOf(value));
    res.set_content(value.dump(), "application/json");
}

void Handle(BackendContext& ctx, const std::string& method, const httplib::Request& req, httplib::Response& res) {
    // The capture is the text between the leading slash and ".json".
    auto path = SplitPath(req.matches[1]);
    if (!path) return SendError(res, 400, "Invalid path: Invalid token in path");
    auto uid = Caller(ctx, req);
    if (!uid) return SendError(res, 401, "Permission denied");
    if (method == "GET") return Get(ctx, *path, req, res);
    // A conditional write compares and writes under one lock, so it never loses a concurrent one.
    std::lock_guard writing(ctx.treeWrites);
    if (method == "DELETE") {
        if (!MayWrite(*path, *uid)) return SendError(res, 401, "Permission denied");
        ctx.store.Write(*path, nullptr);
        return res.set_content("null", "application/json");
    }
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded()) return SendError(res, 400, "Invalid data; couldn't parse JSON object, array, or value.");
    if (method == "PUT") {
        // The body is checked as if already in place, so path and body share one depth limit.
        if (!ValidTree(body, path->size())) return SendError(res, 400, "Invalid data; couldn't parse key.");
        if (!MayWrite(*path, *uid) || !ValidRecordWrite(*path, body)) return SendError(res, 401, "Permission denied");
        if (req.has_header("if-match")) {
            // treeWrites is still held, so no other request can write between this read and the
            // Write below. The store's own mutex could not ensure that, as it is released after
            // each call.
            json current = ctx.store.Read(*path);
            if (ETagOf(current) != req.get_header_value("if-match")) {
                // The refusal carries the current value and its tag, so the client can redo its
                // change and retry without another GET.
                res.set_header("ETag", ETagOf(current));
                res.status = 412;
                return res.set_content(current.dump(), "application/json");
            }
        }
        ctx.store.Write(*path, body);
        return res.set_content(body.dump(), "application/json");
    }
    // What remains is PATCH, where each member names a path below the request path.
    if (!body.is_object()) return SendError(res, 400, "Invalid data; couldn't parse JSON object.");
    std::vector<std::pair<Path, json>> updates;
    for (auto it = body.begin(); it != body.end(); ++it) {
        auto relative = SplitPath(it.key());
        // An empty key would address the request path itself and replace all of it instead of one
        // child.
        if (!relative || relative->empty() || !ValidTree(it.value(), path->size() + relative->size()))
            return SendError(res, 400, "Invalid data; couldn't parse key.");
        Path full = *path;
        full.insert(full.end(), relative->begin(), relative->end());
        // Rights are judged on the full path of each member, so a PATCH at the root with the key
        // "users/u1/xp" is allowed for u1.
        if (!MayWrite(full, *uid) || !ValidRecordWrite(full, it.value())) return SendError(res, 401, "Permission denied");
        updates.emplace_back(std::move(*relative), it.value());
    }
    // Reached after every member has passed, so one refused key leaves the whole tree unchanged.
    ctx.store.Update(*path, updates);
    res.set_content(body.dump(), "application/json");
}

}  // namespace

void DatabaseApi::Install(httplib::Server& server, BackendContext& ctx) {
    // The group may be empty, so "/.json" reads the root.
    const char* pattern = R"(/(.*)\.json)";
    for (const char* method : {"GET", "PUT", "PATCH", "DELETE"}) {
        // The handler runs long after Install has returned: it owns a copy of the method name but
        // holds ctx by reference.
        auto handler = [&ctx, m = std::string(method)](const httplib::Request& req, httplib::Response& res) {
            Handle(ctx, m, req, res);
        };
        if (method == std::string("GET")) server.Get(pattern, handler);
        else if (method == std::string("PUT")) server.Put(pattern, handler);
        else if (method == std::string("PATCH")) server.Patch(pattern, handler);
        else server.Delete(pattern, handler);
    }
}

}  // namespace isles::backend
