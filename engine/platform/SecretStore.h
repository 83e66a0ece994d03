#pragma once
/// The saved account password, kept in the desktop's secret service (over the session bus).
/// Where no secret service answers, nothing is saved: there is no fallback file or built-in key.
#include <optional>
#include <string>
#include <string_view>

namespace isles {

/// One password per account name, under this game's own item schema. Nothing here logs a secret.
class SecretStore {
public:
    /// A store whose items carry application = "isles".
    SecretStore() = default;
    /// A store under another application name (tests keep their items apart this way).
    explicit SecretStore(std::string application);

    /// True when a secret service answers on the session bus (asked once, then remembered).
    bool Available();
    /// Saves the secret of an account, replacing an earlier one; false when it was not saved.
    bool Save(std::string_view account, std::string_view secret);
    /// The account's secret, or nothing when there is none or no service.
    std::optional<std::string> Load(std::string_view account);
    /// Deletes the account's secret; true when none is left.
    bool Erase(std::string_view account);

private:
    std::string application_ = "isles";
    std::optional<bool> available_;
};

}  // namespace isles
