#pragma once
/// argon2id password hashes (libsodium crypto_pwhash_str).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace isles::backend {

/// Hashes and checks passwords at a configured cost.
class PasswordHasher {
public:
    PasswordHasher(uint64_t opsLimit, size_t memLimit);
    /// The encoded hash (algorithm, cost and salt included), nothing when hashing failed.
    std::optional<std::string> Hash(const std::string& password) const;
    /// True when password matches the encoded hash.
    static bool Verify(const std::string& hash, const std::string& password);

private:
    uint64_t opsLimit_;
    size_t memLimit_;
};

}  // namespace isles::backend
