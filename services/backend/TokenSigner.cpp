/*
 * Builds and checks HS256 JSON Web Tokens and makes opaque random tokens. Sign encodes header and
 * payload, then appends a MAC over both; Verify recomputes that MAC before it parses anything.
 * RandomToken and HashToken need no key and serve tokens that are looked up by hash.
 */
#include "services/backend/TokenSigner.h"

#include <nlohmann/json.hpp>
#include <sodium.h>

namespace isles::backend {
namespace {

std::string Base64Url(const std::string& bytes) {
    // The length macro counts the terminating zero: 32 bytes need 43 characters and a buffer of
    // 44. The resize below cuts the zero off again.
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    out.resize(out.find('\0'));
    return out;
}

std::optional<std::string> FromBase64Url(const std::string& text) {
    // Decoded data is never longer than its base64 text, so this buffer is large enough.
    std::string out(text.size(), '\0');
    size_t size = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                          &size, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0)
        return std::nullopt;
    out.resize(size);
    return out;
}

std::string Mac(const std::string& key, const std::string& message) {
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()), message.size());
    crypto_auth_hmacsha256_final(&state, mac);
    return std::string(reinterpret_cast<char*>(mac), sizeof mac);
}

}  // namespace

TokenSigner::TokenSigner(std::string secret) : key_(std::move(secret)) {}

std::string TokenSigner::Sign(const TokenClaims& c) const {
    nlohmann::json header = {{"alg", "HS256"}, {"typ", "JWT"}};
    // The random "jti" makes two tokens differ even when their claims and times are the same.
    nlohmann::json payload = {{"iss", "isles-backend"}, {"sub", c.uid}, {"user_id", c.uid}, {"email", c.email},
                              {"iat", c.issuedAt}, {"exp", c.expiresAt},
                              {"jti", RandomToken().substr(0, 16)}};
    std::string signingInput = Base64Url(header.dump()) + "." + Base64Url(payload.dump());
    return signingInput + "." + Base64Url(Mac(key_, signingInput));
}

std::optional<TokenClaims> TokenSigner::Verify(const std::string& token, int64_t now) const {
    size_t first = token.find('.');
    size_t second = first == std::string::npos ? first : token.find('.', first + 1);
    // Exactly two dots are required: "a.b.c" goes on, "a.b" and "a.b.c.d" are refused.
    if (second == std::string::npos || token.find('.', second + 1) != std::string::npos) return std::nullopt;
    // The MAC covers the encoded text as received. The header is never decoded, so its "alg"
    // cannot choose another algorithm.
    std::string signingInput = token.substr(0, second);
    auto signature = FromBase64Url(token.substr(second + 1));
    std::string expected = Mac(key_, signingInput);
    // The sizes must agree first because sodium_memcmp reads expected.size() bytes from both; it
    // compares in constant time, so timing does not show how many bytes matched.
    if (!signature || signature->size() != expected.size() ||
        sodium_memcmp(signature->data(), expected.data(), expected.size()) != 0)
        return std::nullopt;
    auto payloadText = FromBase64Url(token.substr(first + 1, second - first - 1));
    if (!payloadText) return std::nullopt;
    // With exceptions turned off, bad JSON yields a discarded value, which is_object then rejects.
    auto payload = nlohmann::json::parse(*payloadText, nullptr, false);
    if (!payload.is_object() || !payload.value("sub", nlohmann::json()).is_string() ||
        !payload.value("exp", nlohmann::json()).is_number_integer())
        return std::nullopt;
    TokenClaims claims;
    claims.uid = payload["sub"].get<std::string>();
    claims.email = payload.value("email", "");
    claims.issuedAt = payload.value("iat", int64_t{0});
    claims.expiresAt = payload["exp"].get<int64_t>();
    // The expiry second itself is already too late: with exp 1000, now 999 passes and now 1000
    // does not.
    if (claims.expiresAt <= now) return std::nullopt;
    return claims;
}

std::string TokenSigner::RandomToken() {
    unsigned char raw[32];
    randombytes_buf(raw, sizeof raw);
    return Base64Url(std::string(reinterpret_cast<char*>(raw), sizeof raw));
}

std::string TokenSigner::HashToken(const std::string& token) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    // Two digits for each of the 32 bytes plus the terminating zero, 65 in all.
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

}  // namespace isles::backend
