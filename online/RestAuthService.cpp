/*
 * Signs accounts up and in over HTTP and keeps the signed-in user, with its tokens, in memory.
 * Register, SignIn and SetDisplayName share PostAccount, while RefreshToken sends its own form
 * post; both routes store the new user in current_ before they complete their task. SetDisplayName
 * and RefreshToken need a signed-in user and fail at once without one. The callbacks hold shared
 * pointers instead of this, so they may run after the service is gone.
 */
#include "online/RestAuthService.h"

#include "engine/core/Debug.h"
#include "online/AnswerParser.h"
#include "online/AuthError.h"

#include <nlohmann/json.hpp>

#include <chrono>

namespace isles {
namespace {

using nlohmann::json;

// Wall-clock seconds since the epoch, the scale of AuthUser::expiresAt, which RestDatabase
// compares with its own Now.
int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A missing key and a value of another type both give an empty string, so the parsers need to test
// only for empty.
std::string Str(const json& j, const char* key) {
    auto it = j.find(key);
    return (it != j.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

// Takes a lifetime sent as a number or as text, 3600 or "3600". A missing or unreadable one gives
// 0, which makes expiresAt the current time.
int64_t Seconds(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return 0;
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_string()) {
        try {
            return std::stoll(it->get<std::string>());
        } catch (const std::exception&) {
        }
    }
    return 0;
}

net::TaskError Error(AuthError code, const std::string& detail = {}) {
    std::string text = AuthErrors::Describe(code);
    if (!detail.empty()) text += " (" + detail + ")";
    return {text, static_cast<int>(code)};
}

// A failed answer: the service's error name when the body carries one, else the HTTP status.
net::TaskError ServiceError(const net::HttpResponse& r) {
    // The false turns parse exceptions off: bad JSON gives a discarded value that is not an
    // object, and the HTTP status is reported instead.
    json body = json::parse(r.body, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_object()) {
        std::string message = Str(body["error"], "message");
        if (!message.empty()) {
            AuthError code = AuthErrors::FromServiceMessage(message);
            // Keeps the bare error name for the detail: "WEAK_PASSWORD : Password should be
            // longer" is cut to "WEAK_PASSWORD".
            std::string name = message.substr(0, message.find_first_of(" :"));
            return Error(code, name);
        }
    }
    return Error(AuthError::Failure, "HTTP " + std::to_string(r.status));
}

// The fields of an accounts answer; what is missing stays empty.
struct AccountAnswer {
    std::string uid, email, idToken, refreshToken;
    // Unset when the answer has no such key, so that PostAccount can tell "not mentioned" from a
    // name that is present but empty.
    std::optional<std::string> displayName;
    int64_t expiresIn = 0;
};

ParseOutcome<AccountAnswer> ParseAccount(const net::HttpResponse& r) {
    if (r.status != 200) return ServiceError(r);
    json j = json::parse(r.body, nullptr, false);
    if (!j.is_object()) return Error(AuthError::Failure, "malformed answer");
    AccountAnswer a{Str(j, "localId"), Str(j, "email"), Str(j, "idToken"), Str(j, "refreshToken"), std::nullopt,
                    Seconds(j, "expiresIn")};
    if (j.contains("displayName")) a.displayName = Str(j, "displayName");
    return a;
}

struct TokenAnswer {
    std::string idToken, refreshToken;
    int64_t expiresIn = 0;
};

ParseOutcome<TokenAnswer> ParseToken(const net::HttpResponse& r) {
    if (r.status != 200) return ServiceError(r);
    json j = json::parse(r.body, nullptr, false);
    // The id token is the one field a refresh cannot do without. A missing refresh_token is
    // accepted, and RefreshToken then keeps the old one.
    if (!j.is_object() || Str(j, "id_token").empty()) return Error(AuthError::Failure, "malformed answer");
    return TokenAnswer{Str(j, "id_token"), Str(j, "refresh_token"), Seconds(j, "expires_in")};
}

// The display name of an accounts:lookup answer, nothing when the answer has no profile.
std::optional<std::string> ParseProfileName(const net::HttpResponse& r) {
    // A status other than 200 gives a null json, which fails the tests below. A profile without a
    // name still gives an empty string rather than nothing, so the caller sees that the lookup
    // itself worked.
    json j = r.status == 200 ? json::parse(r.body, nullptr, false) : json();
    if (j.is_object() && j.contains("users") && j["users"].is_array() && !j["users"].empty() &&
        j["users"][0].is_object())
        return Str(j["users"][0], "displayName");
    return std::nullopt;
}

}  // namespace

// settings_ is declared before http_ and is therefore initialized first, which lets http_ read
// settings_.caFile. current_ itself is not null from here on; signed out means that the optional
// inside it is empty.
RestAuthService::RestAuthService(OnlineSettings settings, std::shared_ptr<net::HttpClient> http)
    : settings_(std::move(settings)),
      http_(http ? std::move(http) : std::make_shared<net::HttpClient>(net::HttpClient::Options{settings_.caFile})),
      current_(std::make_shared<std::optional<AuthUser>>()) {}

net::Task<AuthUser> RestAuthService::PostAccount(const std::string& method, std::string body, bool updateOnly) {
    std::string url = settings_.authUrl + "/v1/accounts:" + method + "?key=" + net::HttpClient::Escape(settings_.apiKey);
    auto current = current_;
    return http_->SendJson("POST", url, std::move(body))
        .Then<AuthUser>([current, updateOnly](const net::HttpTask& t, const net::TaskCompleter<AuthUser>& out) {
            if (t.Failed()) return out.Fail(Error(AuthError::Failure, t.Error().message));
            AnswerParser::Run(t, out, ParseAccount,
                              [current, updateOnly](ParseOutcome<AccountAnswer>&& parsed,
                                                    const net::TaskCompleter<AuthUser>& done) {
                                  if (auto* error = std::get_if<net::TaskError>(&parsed)) return done.Fail(*error);
                                  const AccountAnswer& a = std::get<AccountAnswer>(parsed);
                                  // An update starts from the stored user, so whatever the answer
                                  // leaves out, such as the tokens, is kept. Sign-up and sign-in
                                  // start from a blank user, so nothing of an earlier account is
                                  // carried over.
                                  AuthUser user = (updateOnly && *current) ? **current : AuthUser{};
                                  if (!a.uid.empty()) user.uid = a.uid;
                                  if (!a.email.empty()) user.email = a.email;
                                  if (a.displayName) user.displayName = *a.displayName;
                                  // expiresIn describes the token of the same answer, so expiresAt
                                  // moves only together with idToken.
                                  if (!a.idToken.empty()) {
                                      user.idToken = a.idToken;
                                      user.expiresAt = Now() + a.expiresIn;
                                  }
                                  if (!a.refreshToken.empty()) user.refreshToken = a.refreshToken;
                                  // Checked before the user is stored: an incomplete answer fails
                                  // the task and leaves the earlier user in place.
                                  if (user.uid.empty() || user.idToken.empty())
                                      return done.Fail(Error(AuthError::Failure, "malformed answer"));
                                  *current = user;
                                  done.Succeed(user);
                              });
        });
}

net::Task<AuthUser> RestAuthService::Register(const std::string& email, const std::string& password) {
    // Checked here as the client SDK does: the service would make an anonymous account of an empty form.
    if (email.empty()) return net::Task<AuthUser>::FromError(Error(AuthError::MissingEmail));
    if (password.empty()) return net::Task<AuthUser>::FromError(Error(AuthError::MissingPassword));
    // returnSecureToken asks for the tokens in the answer; without an id token PostAccount would
    // fail the sign-up.
    json body = {{"email", email}, {"password", password}, {"returnSecureToken", true}};
    return PostAccount("signUp", body.dump(), false);
}

// Runs in up to two requests. PostAccount stores the user, and if its display name is empty,
// accounts:lookup is asked with the fresh id token. CurrentUser can thus return the user before
// this task completes, and a failed lookup costs only the name, not the sign-in.
net::Task<AuthUser> RestAuthService::SignIn(const std::string& email, const std::string& password) {
    if (email.empty()) return net::Task<AuthUser>::FromError(Error(AuthError::MissingEmail));
    if (password.empty()) return net::Task<AuthUser>::FromError(Error(AuthError::MissingPassword));
    json body = {{"email", email}, {"password", password}, {"returnSecureToken", true}};
    auto http = http_;
    auto current = current_;
    std::string lookupUrl =
        settings_.authUrl + "/v1/accounts:lookup?key=" + net::HttpClient::Escape(settings_.apiKey);
    return PostAccount("signInWithPassword", body.dump(), false)
        .Then<AuthUser>([http, current, lookupUrl](const net::Task<AuthUser>& t, const net::TaskCompleter<AuthUser>& out) {
            if (t.Failed()) return out.Fail(t.Error());
            if (!t.Value().displayName.empty()) return out.Succeed(t.Value());
            // Some servers leave the profile out of the sign-in answer: read it as the client SDK does.
            net::HttpTask lookup = http->SendJson("POST", lookupUrl, json({{"idToken", t.Value().idToken}}).dump());
            // The lookup task is local to this callback, so a copy is handed to out to outlast it.
            out.KeepAlive(std::make_shared<net::HttpTask>(lookup));
            AuthUser user = t.Value();
            lookup.OnComplete([out, current, user](const net::HttpTask& l) {
                // Finishes the sign-in with or without a name; mutable because it writes the name
                // into its own copy of the user.
                auto deliver = [current, user](std::optional<std::string>&& name,
                                               const net::TaskCompleter<AuthUser>& done) mutable {
                    if (name) user.displayName = *name;
                    else Debug::LogWarning("Could not read the account profile after sign-in");
                    // The stored user may have been signed out or replaced while the lookup ran,
                    // so the uid has to match. Only the name is written, which keeps tokens
                    // renewed in the meantime.
                    if (*current && (*current)->uid == user.uid) (*current)->displayName = user.displayName;
                    done.Succeed(user);
                };
                // There is no response to parse here, so the parser is bypassed and the sign-in
                // completes without a name.
                if (l.Failed()) return deliver(std::nullopt, out);
                AnswerParser::Run(l, out, ParseProfileName, std::move(deliver));
            });
        });
}

net::Task<AuthUser> RestAuthService::SetDisplayName(const std::string& name) {
    if (!*current_) return net::Task<AuthUser>::FromError(Error(AuthError::Failure, "not signed in"));
    json body = {{"idToken", (*current_)->idToken}, {"displayName", name}, {"returnSecureToken", true}};
    // With updateOnly set, an answer that brings no new tokens is still complete, because the
    // stored ones fill in.
    return PostAccount("update", body.dump(), true);
}

// Trades the stored refresh token for a new id token. This endpoint takes a form instead of JSON
// and names its fields differently ("id_token", not "idToken"), hence the separate post and
// parser.
net::Task<AuthUser> RestAuthService::RefreshToken() {
    if (!*current_) return net::Task<AuthUser>::FromError(Error(AuthError::Failure, "not signed in"));
    std::string url = settings_.tokenUrl + "/v1/token?key=" + net::HttpClient::Escape(settings_.apiKey);
    auto current = current_;
    return http_
        ->PostForm(url, {{"grant_type", "refresh_token"}, {"refresh_token", (*current_)->refreshToken}})
        .Then<AuthUser>([current](const net::HttpTask& t, const net::TaskCompleter<AuthUser>& out) {
            if (t.Failed()) return out.Fail(Error(AuthError::Failure, t.Error().message));
            AnswerParser::Run(t, out, ParseToken,
                              [current](ParseOutcome<TokenAnswer>&& parsed, const net::TaskCompleter<AuthUser>& done) {
                                  if (auto* error = std::get_if<net::TaskError>(&parsed)) return done.Fail(*error);
                                  // SignOut may have run while the request was pending; a late
                                  // answer must not bring the user back.
                                  if (!*current) return done.Fail(Error(AuthError::Failure, "malformed answer"));
                                  const TokenAnswer& a = std::get<TokenAnswer>(parsed);
                                  // Copied when the answer arrives and not when the request was
                                  // sent, so a display name changed in between survives.
                                  AuthUser user = **current;
                                  user.idToken = a.idToken;
                                  user.expiresAt = Now() + a.expiresIn;
                                  if (!a.refreshToken.empty()) user.refreshToken = a.refreshToken;
                                  *current = user;
                                  done.Succeed(user);
                              });
        });
}

// Empties the optional but keeps the shared pointer, so pending callbacks see the sign-out as
// well. Nothing is sent to the service.
void RestAuthService::SignOut() { current_->reset(); }

// The pointer leads into the shared optional: SignOut ends its validity, and a later answer
// changes the user behind it. Copy whatever is needed across a task.
const AuthUser* RestAuthService::CurrentUser() const { return *current_ ? &**current_ : nullptr; }

}  // namespace isles
