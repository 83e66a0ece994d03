/*
 * Wraps libsodium's argon2id string hashes, whose text carries its own salt and cost, so Verify
 * needs neither limit and older hashes still check after the cost changes.
 */
#include "services/backend/PasswordHasher.h"

#include <sodium.h>

#include <algorithm>
#include <utility>

namespace isles::backend {

// Limits below libsodium's minimum are raised to it, since hashing would fail with them.
PasswordHasher::PasswordHasher(uint64_t opsLimit, size_t memLimit, std::function<void(const std::string& hash)> onCheck)
    : opsLimit_(std::max<uint64_t>(opsLimit, crypto_pwhash_OPSLIMIT_MIN)),
      memLimit_(std::max<size_t>(memLimit, crypto_pwhash_MEMLIMIT_MIN)),
      onCheck_(std::move(onCheck)) {}

std::optional<std::string> PasswordHasher::Hash(const std::string& password) const {
    char out[crypto_pwhash_STRBYTES];
    // Non-zero usually means the memory could not be allocated.
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), opsLimit_, memLimit_,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return std::string(out);
}

bool PasswordHasher::Verify(const std::string& hash, const std::string& password) const {
    if (onCheck_) onCheck_(hash);
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace isles::backend
