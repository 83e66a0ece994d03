#pragma once
/// The account service the game signs in with.
#include "engine/net/Task.h"

#include <cstdint>
#include <string>

namespace isles {

/// A signed-in account and its tokens.
struct AuthUser {
    std::string uid;
    std::string email;
    std::string displayName;
    std::string idToken;
    std::string refreshToken;
    /// Seconds since the epoch when idToken stops being accepted.
    int64_t expiresAt = 0;
};

/// Register, sign in, set the display name, refresh the token, sign out. Failed tasks carry an AuthError code.
class AuthService {
public:
    virtual ~AuthService() = default;
    /// Creates an e-mail and password account and signs it in.
    virtual net::Task<AuthUser> Register(const std::string& email, const std::string& password) = 0;
    /// Signs in with e-mail and password.
    virtual net::Task<AuthUser> SignIn(const std::string& email, const std::string& password) = 0;
    /// Sets the current account's display name.
    virtual net::Task<AuthUser> SetDisplayName(const std::string& name) = 0;
    /// Exchanges the refresh token for a new ID token.
    virtual net::Task<AuthUser> RefreshToken() = 0;
    /// Forgets the current account.
    virtual void SignOut() = 0;
    /// The signed-in account, or null.
    virtual const AuthUser* CurrentUser() const = 0;
};

}  // namespace isles
