/*
 * Answers the map server's form posts for accounts, sessions and maps. Install wraps each handler
 * so that it gets the whole body; the handler reads its fields through Form, works on the shared
 * BackendContext and replies with Text. Login turns a checked password into a session token, and
 * SessionUser later turns the cookie back into a user name for Publish and Delete. Register and
 * Login report refused credentials with status 200 and a message, so a client must read the text
 * and not just the status.
 */
#include "services/backend/MapServerApi.h"

#include "services/backend/BackendContext.h"
#include "services/backend/FormCodec.h"

#include <httplib.h>

#include <charconv>
#include <chrono>

namespace isles::backend {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Counted in bytes after decoding, not in characters: 100 two-byte UTF-8 letters are 200 bytes and
// too long.
constexpr size_t kMaxNameBytes = 128;

// Login stores a session's expiry in these seconds and SessionUser passes the same clock for the
// lookup, so both must keep one unit.
int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Text(httplib::Response& res, const std::string& body, int status = 200) {
    res.status = status;
    res.set_content(body, "text/plain; charset=utf-8");
}

// The whole text must be a decimal number: "12" gives 12 and "-3" gives -3, while "12x", " 12",
// "+12" and a value beyond 64 bits give nothing.
std::optional<int64_t> ParseId(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    int64_t id = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), id);
    if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return id;
}

// The form, or nothing after answering 400.
std::optional<Fields> Form(const httplib::Request& req, httplib::Response& res, std::initializer_list<const char*> need) {
    auto fields = FormCodec::Parse(req.body);
    if (!fields) {
        Text(res, "Malformed form", 400);
        return std::nullopt;
    }
    // Checks presence only, so an empty value passes. Handlers dereference Field without a test,
    // which holds only for names listed in need.
    for (const char* name : need) {
        if (!FormCodec::Field(*fields, name)) {
            Text(res, std::string("Missing field ") + name, 400);
            return std::nullopt;
        }
    }
    return fields;
}

// Looks the session up by the token's hash, the same form Login hands to AddSession.
std::optional<std::string> SessionUser(BackendContext& ctx, const httplib::Request& req) {
    auto token = FormCodec::Cookie(req.get_header_value("Cookie"), MapServerApi::kSessionCookie);
    if (!token || token->empty()) return std::nullopt;
    return ctx.store.SessionUser(TokenSigner::HashToken(*token), Now());
}

void Register(BackendContext& ctx, const httplib::Request& req, httplib::Response& res) {
    auto f = Form(req, res, {"UserName", "Password", "Email"});
    if (!f) return;
    std::string user = *FormCodec::Field(*f, "UserName"), password = *FormCodec::Field(*f, "Password");
    if (user.empty() || password.empty()) return Text(res, "UserName and Password are required");
    if (user.size() > kMaxNameBytes) return Text(res, "UserName too long");
    // Login keys the throttle by the folded name, so a name that folds to nothing is refused as if
    // it were empty.
    if (BackendStore::FoldedName(user).empty()) return Text(res, "UserName and Password are required");
    if (password.size() < 6) return Text(res, "Password should be at least 6 characters");
    auto hash = ctx.hasher.Hash(password);
    if (!hash) return Text(res, "Server error", 500);
    // The store's insert itself reports a taken name; a separate lookup first would leave a gap
    // for a second request with the same name.
    if (!ctx.store.AddMapUser(user, *hash, *FormCodec::Field(*f, "Email"))) return Text(res, "Username Already Taken");
    Text(res, "New record created successfully");
}

void Login(BackendContext& ctx, const httplib::Request& req, httplib::Response& res) {
    auto f = Form(req, res, {"UserName", "Password"});
    if (!f) return;
    std::string user = *FormCodec::Field(*f, "UserName");
    const std::string account = BackendStore::FoldedName(user);
    // Comes before Verify, so a blocked attempt costs no argon2id run. It is not recorded as a
    // failure either, so retrying does not prolong the block, and the text is the same as for a
    // wrong password.
    if (ctx.throttle.Blocked(account, req.remote_addr)) return Text(res, "Wrong Username or Password");
    auto hash = ctx.store.MapUserHash(user);
    // An unknown name is checked against a stand-by hash so that it takes about as long as a known
    // one. The result alone must not decide, hence the !hash test below.
    const bool matches = ctx.hasher.Verify(hash ? *hash : ctx.unknownUserHash, *FormCodec::Field(*f, "Password"));
    if (!hash || !matches) {
        ctx.throttle.Failed(account, req.remote_addr);
        return Text(res, "Wrong Username or Password");
    }
    std::string token = TokenSigner::RandomToken();
    int64_t lifetime = ctx.config.sessionLifetime.count();
    // The store gets the hash and an absolute expiry; the cookie gets the raw token and the
    // relative Max-Age from the same lifetime.
    ctx.store.AddSession(TokenSigner::HashToken(token), user, Now() + lifetime);
    std::string cookie = std::string(MapServerApi::kSessionCookie) + "=" + token +
                         "; Path=/; Max-Age=" + std::to_string(lifetime) + "; HttpOnly; SameSite=Strict";
    // Browsers generally do not send a Secure cookie over plain HTTP, which would lose the login
    // there.
    if (ctx.https) cookie += "; Secure";
    res.set_header("Set-Cookie", cookie);
    Text(res, "Login Success");
}

void Publish(BackendContext& ctx, const httplib::Request& req, httplib::Response& res) {
    auto f = Form(req, res, {"UserName", "MapName", "MapData", "Id"});
    if (!f) return;
    auto user = SessionUser(ctx, req);
    if (!user) return Text(res, "Not logged in", 403);
    if (*FormCodec::Field(*f, "UserName") != *user) return Text(res, "UserName does not match the session", 403);
    auto id = ParseId(FormCodec::Field(*f, "Id"));
    if (!id) return Text(res, "Id must be an integer", 400);
    std::string name = *FormCodec::Field(*f, "MapName"), data = *FormCodec::Field(*f, "MapData");
    if (name.empty() || name.size() > kMaxNameBytes) return Text(res, "Invalid MapName", 400);
    // Only a positive Id that exists means an update. Id 0, or Id 7 when there is no map 7, falls
    // through to AddMap, and the Map-Id header tells the client which id the map really has.
    if (auto existing = *id > 0 ? ctx.store.MapById(*id) : std::nullopt) {
        if (existing->owner != *user) return Text(res, "Not the owner of this map", 403);
        ctx.store.UpdateMap(*id, name, data);
        res.set_header("Map-Id", std::to_string(*id));
        return Text(res, "Map updated successfully");
    }
    int64_t newId = ctx.store.AddMap(*user, name, data);
    res.set_header("Map-Id", std::to_string(newId));
    Text(res, "Map Published:)");
}

void Delete(BackendContext& ctx, const httplib::Request& req, httplib::Response& res) {
    auto f = Form(req, res, {"MapId"});
    if (!f) return;
    auto user = SessionUser(ctx, req);
    if (!user) return Text(res, "Not logged in", 403);
    auto id = ParseId(FormCodec::Field(*f, "MapId"));
    if (!id) return Text(res, "MapId must be an integer", 400);
    auto map = ctx.store.MapById(*id);
    if (!map) return Text(res, "Map not found", 404);
    // Ownership is compared with the session's user, since this form carries no UserName.
    if (map->owner != *user) return Text(res, "Not the owner of this map", 403);
    ctx.store.DeleteMap(*id);
    Text(res, "Map deleted successfully");
}

// Needs no session: whoever knows an id can fetch that map's data.
void Download(BackendContext& ctx, const httplib::Request& req, httplib::Response& res) {
    auto f = Form(req, res, {"Id"});
    if (!f) return;
    auto id = ParseId(FormCodec::Field(*f, "Id"));
    if (!id) return Text(res, "Id must be an integer", 400);
    auto map = ctx.store.MapById(*id);
    if (!map) return Text(res, "Map not found", 404);
    Text(res, map->data);
}

}  // namespace

void MapServerApi::Install(httplib::Server& server, BackendContext& ctx) {
    // The routes read the body themselves: the HTTP library refuses form bodies over 8 KiB on its
    // own, far below --max-body, which still bounds what is read here.
    auto route = [&ctx](void (*fn)(BackendContext&, const httplib::Request&, httplib::Response&)) {
        return [&ctx, fn](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
            // The request is const and its body is still unread, so a copy collects the chunks for
            // Form to parse.
            httplib::Request withBody = req;
            const bool whole = read([&withBody](const char* data, size_t size) {
                withBody.body.append(data, size);
                return true;
            });
            if (!whole) return Text(res, "Request body too large", 413);
            fn(ctx, withBody, res);
        };
    };
    // The library matches these paths as regular expressions, so the dot is escaped to stand for
    // itself.
    server.Post(R"(/Login\.php)", route(&Login));
    server.Post(R"(/Register\.php)", route(&Register));
    server.Post(R"(/PublishMap\.php)", route(&Publish));
    server.Post(R"(/DeleteMap\.php)", route(&Delete));
    server.Post(R"(/DownloadSpecificMap\.php)", route(&Download));
}

}  // namespace isles::backend
