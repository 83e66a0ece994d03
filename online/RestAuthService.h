#pragma once
/// AuthService over the hosted sign-in REST protocol (also served by its emulator and isles-backend).
#include "engine/net/HttpClient.h"
#include "online/AuthService.h"
#include "online/OnlineSettings.h"

#include <memory>
#include <optional>

namespace isles {

/// Speaks accounts:signUp, accounts:signInWithPassword (with accounts:lookup for the profile), accounts:update and the token refresh.
class RestAuthService : public AuthService {
public:
    /// Uses settings' authUrl, tokenUrl and apiKey; shares http when given.
    explicit RestAuthService(OnlineSettings settings, std::shared_ptr<net::HttpClient> http = nullptr);

    net::Task<AuthUser> Register(const std::string& email, const std::string& password) override;
    net::Task<AuthUser> SignIn(const std::string& email, const std::string& password) override;
    net::Task<AuthUser> SetDisplayName(const std::string& name) override;
    net::Task<AuthUser> RefreshToken() override;
    void SignOut() override;
    const AuthUser* CurrentUser() const override;

private:
    net::Task<AuthUser> PostAccount(const std::string& method, std::string body, bool updateOnly);
    OnlineSettings settings_;
    std::shared_ptr<net::HttpClient> http_;
    // Shared with pending tasks, so an answer arriving after this service is gone touches nothing freed.
    std::shared_ptr<std::optional<AuthUser>> current_;
};

}  // namespace isles
