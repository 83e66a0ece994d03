#pragma once
/// argon2id password hashes (libsodium crypto_pwhash_str).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace isles::backend {

/// Hashes and checks passwords at a configured cost.
class PasswordHasher {
public:
    /// onCheck, when set, sees the hash of every Verify before it runs.
    PasswordHasher(uint64_t opsLimit, size_t memLimit, std::function<void(const std::string& hash)> onCheck = {});
    /// The encoded hash (algorithm, cost and salt included), nothing when hashing failed.
    std::optional<std::string> Hash(const std::string& password) const;
    /// True when password matches the encoded hash.
    bool Verify(const std::string& hash, const std::string& password) const;

private:
    uint64_t opsLimit_;
    size_t memLimit_;
    std::function<void(const std::string& hash)> onCheck_;
};

}  // namespace isles::backend
