#pragma once
/// Signed, expiring ID tokens (a JWT with an HMAC-SHA256 signature) and hashes of opaque tokens.
#include <cstdint>
#include <optional>
#include <string>

namespace isles::backend {

/// The claims the backend puts in an ID token.
struct TokenClaims {
    std::string uid;
    std::string email;
    int64_t issuedAt = 0;
    int64_t expiresAt = 0;
};

/// Signs and checks ID tokens with a server secret.
class TokenSigner {
public:
    /// secret is any high-entropy text kept by the server.
    explicit TokenSigner(std::string secret);
    /// A token for the claims.
    std::string Sign(const TokenClaims& claims) const;
    /// The claims of a token that is well formed, correctly signed and not expired at now.
    std::optional<TokenClaims> Verify(const std::string& token, int64_t now) const;
    /// A fresh random opaque token (refresh tokens, session cookies).
    static std::string RandomToken();
    /// The hex SHA-256 of an opaque token, as stored.
    static std::string HashToken(const std::string& token);

private:
    std::string key_;
};

}  // namespace isles::backend
