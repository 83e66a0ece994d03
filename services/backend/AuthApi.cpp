/*
 * Answers account requests over HTTP: creating an account, signing in, reading or renaming it, and
 * trading a refresh token for a new ID token. Each handler first checks the API key, then reads
 * the body and its fields, and only then turns to the account store; the first check that fails
 * sends the error answer and ends the request. Sign-up and sign-in hand out a signed ID token and
 * a refresh token, and the other handlers find the account again through one of these. The
 * handlers keep no state of their own: what outlasts a request lives in the shared BackendContext.
 */
#include "services/backend/AuthApi.h"

#include "services/backend/BackendContext.h"
#include "services/backend/FormCodec.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sodium.h>

#include <algorithm>
#include <chrono>

namespace isles::backend {
namespace {

using nlohmann::json;

// Whole seconds of the wall clock. Issue and expiry times are both built from this, so the
// configured lifetimes added to it have to count in seconds too.
int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The hosted service's error body.
void SendError(httplib::Response& res, const std::string& message, int status = 400) {
    json body = {{"error",
                  {{"code", status},
                   {"message", message},
                   {"errors", json::array({{{"message", message}, {"domain", "global"}, {"reason", "invalid"}}})}}}};
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// Sets no status, which httplib then sends as 200.
void SendJson(httplib::Response& res, const json& body) { res.set_content(body.dump(), "application/json"); }

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool LooksLikeEmail(const std::string& email) {
    if (email.size() > 254) return false;
    size_t at = email.find('@');
    if (at == 0 || at == std::string::npos || email.find('@', at + 1) != std::string::npos) return false;
    std::string domain = email.substr(at + 1);
    size_t dot = domain.find('.');
    if (domain.empty() || dot == 0 || dot == std::string::npos || domain.back() == '.') return false;
    return std::none_of(email.begin(), email.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

// Draws 28 characters, each evenly from the 62 in the alphabet; the bound passed to
// randombytes_uniform must stay equal to the alphabet's length.
std::string NewUid() {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string uid(28, 'A');
    for (char& c : uid) c = alphabet[randombytes_uniform(62)];
    return uid;
}

// A missing field and one of the wrong type both come back empty, so the callers' checks for empty
// values cover both and no type error is thrown.
std::string Str(const json& j, const char* key) {
    auto it = j.find(key);
    return (it != j.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

// The JSON body, or nothing after answering an error.
std::optional<json> Body(const httplib::Request& req, httplib::Response& res) {
    // With exceptions turned off, a parse failure gives a discarded value, which is not an object,
    // so broken JSON and valid JSON such as an array get the same error.
    json body = json::parse(req.body, nullptr, false);
    if (!body.is_object()) {
        SendError(res, "INVALID_JSON");
        return std::nullopt;
    }
    return body;
}

// An empty configured key turns the check off. On false the error answer is already written, so
// the caller just returns.
bool KeyAccepted(const BackendContext& ctx, const httplib::Request& req, httplib::Response& res) {
    if (ctx.config.apiKey.empty() || req.get_param_value("key") == ctx.config.apiKey) return true;
    SendError(res, "API key not valid. Please pass a valid API key.");
    return false;
}

// ID token and refresh token for an account, as the answer fields of signUp and signIn.
json Tokens(BackendContext& ctx, const BackendStore::Account& a) {
    int64_t now = Now();
    int64_t lifetime = ctx.config.tokenLifetime.count();
    std::string refresh = TokenSigner::RandomToken();
    // Only the hash of the refresh token is stored; the token itself goes out in the answer.
    // Refresh must therefore hash what it receives in the same way to find the owner.
    ctx.store.AddRefreshToken(TokenSigner::HashToken(refresh), a.uid, now, now + ctx.config.refreshTokenLifetime.count());
    return {{"idToken", ctx.signer.Sign({a.uid, a.email, now, now + lifetime})},
            {"refreshToken", refresh},
            {"expiresIn", std::to_string(lifetime)}};
}

void SignUp(BackendContext& ctx, const httplib::Request& req, httplib::Response& res) {
    if (!KeyAccepted(ctx, req, res)) return;
    auto body = Body(req, res);
    if (!body) return;
    std::string email = Lower(Str(*body, "email")), password = Str(*body, "password");
    if (email.empty()) return SendError(res, "MISSING_EMAIL");
    if (!LooksLikeEmail(email)) return SendError(res, "INVALID_EMAIL");
    if (password.empty()) return SendError(res, "MISSING_PASSWORD");
    if (password.size() < 6) return SendError(res, "WEAK_PASSWORD : Password should be at least 6 characters");
    if (ctx.store.AccountByEmail(email)) return SendError(res, "EMAIL_EXISTS");
    auto hash = ctx.hasher.Hash(password);
    if (!hash) return SendError(res, "INTERNAL_ERROR", 500);
    BackendStore::Account account{NewUid(), email, *hash, Str(*body, "displayName")};
    // The earlier lookup spares the hashing for a known address, but another request may add the
    // same one while the hash is computed. The result of the insert is what decides.
    if (!ctx.store.AddAccount(account)) return SendError(res, "EMAIL_EXISTS");
    json answer = Tokens(ctx, account);
    answer["kind"] = "identitytoolkit#SignupNewUserResponse";
    answer["localId"] = account.uid;
    answer["email"] = account.email;
    SendJson(res, answer);
}

void SignIn(BackendContext& ctx, const httplib::Request& req, httplib::Response& res) {
    if (!KeyAccepted(ctx, req, res)) return;
    auto body = Body(req, res);
    if (!body) return;
    std::string email = Lower(Str(*body, "email")), password = Str(*body, "password");
    if (email.empty()) return SendError(res, "MISSING_EMAIL");
    if (!LooksLikeEmail(email)) return SendError(res, "INVALID_EMAIL");
    if (password.empty()) return SendError(res, "MISSING_PASSWORD");
    // Asked before the password is hashed, so a blocked attempt costs no hash and is not counted
    // as a further failure.
    if (ctx.throttle.Blocked(email, req.remote_addr))
        return SendError(res, "TOO_MANY_ATTEMPTS_TRY_LATER : Access to this account has been temporarily disabled due to "
                              "many failed login attempts. You can immediately restore it by resetting your password "
                              "or you can try again later.");
    auto account = ctx.store.AccountByEmail(email);
    // An unknown address is checked against a stand-by hash, so it costs a password check as well.
    // The test of account below still refuses it, whatever Verify returns.
    const bool matches = ctx.hasher.Verify(account ? account->passwordHash : ctx.unknownUserHash, password);
    if (!account || !matches) {
        ctx.throttle.Failed(email, req.remote_addr);
        return SendError(res, account ? "INVALID_PASSWORD" : "EMAIL_NOT_FOUND");
    }
    json answer = Tokens(ctx, *account);
    answer["kind"] = "identitytoolkit#VerifyPasswordResponse";
    answer["localId"] = account->uid;
    answer["email"] = account->email;
    answer["displayName"] = account->displayName;
    answer["registered"] = true;
    SendJson(res, answer);
}

void Update(BackendContext& ctx, const httplib::Request& req, httplib::Response& res) {
    if (!KeyAccepted(ctx, req, res)) return;
    auto body = Body(req, res);
    if (!body) return;
    std::string token = Str(*body, "idToken");
    if (token.empty()) return SendError(res, "MISSING_ID_TOKEN");
    auto claims = ctx.signer.Verify(token, Now());
    if (!claims) return SendError(res, "INVALID_ID_TOKEN");
    // The token only proves who is asking; the account is read afresh, so a token whose account no
    // longer exists is refused.
    auto account = ctx.store.AccountByUid(claims->uid);
    if (!account) return SendError(res, "USER_NOT_FOUND");
    // The display name is the only field changed here. Leaving it out keeps the stored name, while
    // an empty string is accepted and replaces it.
    if (body->contains("displayName")) {
        if (!(*body)["displayName"].is_string()) return SendError(res, "INVALID_DISPLAY_NAME");
        account->displayName = (*body)["displayName"].get<std::string>();
        // The limit counts bytes, not characters, and is tested before the store is written.
        if (account->displayName.size() > 256) return SendError(res, "INVALID_DISPLAY_NAME");
        ctx.store.SetDisplayName(account->uid, account->displayName);
    }
    json answer = {{"kind", "identitytoolkit#SetAccountInfoResponse"},
                   {"localId", account->uid},
                   {"email", account->email},
                   {"displayName", account->displayName},
                   {"emailVerified", false},
                   {"providerUserInfo",
                    json::array({{{"providerId", "password"},
                                  {"email", account->email},
                                  {"federatedId", account->email},
                                  {"rawId", account->email},
                                  {"displayName", account->displayName}}})}};
    // Merges a fresh token pair into the answer on request; this also stores another refresh
    // token.
    if (body->value("returnSecureToken", false)) answer.update(Tokens(ctx, *account));
    SendJson(res, answer);
}

void Lookup(BackendContext& ctx, const httplib::Request& req, httplib::Response& res) {
    if (!KeyAccepted(ctx, req, res)) return;
    auto body = Body(req, res);
    if (!body) return;
    // A missing token arrives as an empty string and is left to Verify, so it has no error of its
    // own as in Update.
    auto claims = ctx.signer.Verify(Str(*body, "idToken"), Now());
    if (!claims) return SendError(res, "INVALID_ID_TOKEN");
    auto account = ctx.store.AccountByUid(claims->uid);
    if (!account) return SendError(res, "USER_NOT_FOUND");
    SendJson(res, {{"kind", "identitytoolkit#GetAccountInfoResponse"},
                   {"users", json::array({{{"localId", account->uid},
                                           {"email", account->email},
                                           {"displayName", account->displayName},
                                           {"emailVerified", false}}})}});
}

// Takes the fields as JSON or, for other content types, as a form, then treats both alike.
void Refresh(BackendContext& ctx, const httplib::Request& req, httplib::Response& res) {
    if (!KeyAccepted(ctx, req, res)) return;
    std::string grant, refresh;
    if (req.get_header_value("Content-Type").starts_with("application/json")) {
        auto body = Body(req, res);
        if (!body) return;
        grant = Str(*body, "grant_type");
        refresh = Str(*body, "refresh_token");
    } else {
        auto fields = FormCodec::Parse(req.body);
        if (!fields) return SendError(res, "INVALID_ARGUMENT");
        grant = FormCodec::Field(*fields, "grant_type").value_or("");
        refresh = FormCodec::Field(*fields, "refresh_token").value_or("");
    }
    if (refresh.empty()) return SendError(res, "MISSING_REFRESH_TOKEN");
    if (grant != "refresh_token") return SendError(res, "INVALID_GRANT_TYPE");
    auto uid = ctx.store.RefreshTokenOwner(TokenSigner::HashToken(refresh), Now());
    auto account = uid ? ctx.store.AccountByUid(*uid) : std::nullopt;
    // An unknown or expired token and one whose account is gone share this answer.
    if (!account) return SendError(res, "INVALID_REFRESH_TOKEN");
    int64_t now = Now(), lifetime = ctx.config.tokenLifetime.count();
    std::string idToken = ctx.signer.Sign({account->uid, account->email, now, now + lifetime});
    // The refresh token goes back unchanged and nothing is written to the store, so its expiry is
    // not extended. The ID token is sent under two names.
    SendJson(res, {{"access_token", idToken},
                   {"id_token", idToken},
                   {"expires_in", std::to_string(lifetime)},
                   {"token_type", "Bearer"},
                   {"refresh_token", refresh},
                   {"user_id", account->uid},
                   {"project_id", "isles"}});
}

}  // namespace

void AuthApi::Install(httplib::Server& server, BackendContext& ctx) {
    // httplib matches these paths as regular expressions, so the dots of the host name are
    // escaped.
    const std::string base = R"(/identitytoolkit\.googleapis\.com/v1/accounts:)";
    // Binds ctx to a plain handler function. The pointer fn is captured by value because it is a
    // parameter that ends when route returns.
    auto route = [&ctx](void (*fn)(BackendContext&, const httplib::Request&, httplib::Response&)) {
        return [&ctx, fn](const httplib::Request& req, httplib::Response& res) { fn(ctx, req, res); };
    };
    server.Post(base + "signUp", route(&SignUp));
    server.Post(base + "signInWithPassword", route(&SignIn));
    server.Post(base + "update", route(&Update));
    server.Post(base + "lookup", route(&Lookup));
    server.Post(R"(/securetoken\.googleapis\.com/v1/token)", route(&Refresh));
}

}  // namespace isles::backend
