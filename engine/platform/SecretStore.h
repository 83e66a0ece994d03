#pragma once
/// Protected storage for small secrets (the saved account password).
#include <optional>
#include <string>
#include <string_view>

namespace isles {

/// Encrypts secrets with libsodium secretbox under a key kept in an owner-only file. Nothing here logs a secret.
class SecretStore {
public:
    /// A store whose key lives in the config folder ("secret.key").
    SecretStore();
    /// A store whose key lives at keyPath (created on first use with mode 0600).
    explicit SecretStore(std::string keyPath);

    /// The protected text of a secret (printable, safe to keep in prefs), or nothing when the key is unusable.
    std::optional<std::string> Protect(std::string_view secret);
    /// The secret back, or nothing when the text was not made with this key or was altered.
    std::optional<std::string> Reveal(std::string_view protectedText);
    /// Where the key is kept.
    const std::string& KeyPath() const { return keyPath_; }

private:
    bool LoadKey();
    std::string keyPath_;
    std::string key_;
};

}  // namespace isles
