/*
 * Stores, reads and deletes passwords through libsecret's synchronous calls, which block the
 * caller until the service replies. Save, Load and Erase ask Available first, then address an item
 * by its application and account attributes together. Errors from those three go through Failed,
 * which both logs and frees them.
 */
#include "engine/platform/SecretStore.h"

#include "engine/core/Debug.h"

#include <libsecret/secret.h>

namespace isles {
namespace {

const SecretSchema* Schema() {
    static const SecretSchema schema = {
        "org.isles.Password",
        SECRET_SCHEMA_NONE,
        {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// Logs the service's message (never the secret) and frees it.
bool Failed(GError* error, const char* what) {
    if (!error) return false;
    Debug::LogWarningf("Secret service: {} failed: {}", what, error->message);
    g_error_free(error);
    return true;
}

}  // namespace

SecretStore::SecretStore(std::string application) : application_(std::move(application)) {}

bool SecretStore::Available() {
    // A negative answer is remembered too, so this object does not notice a service that starts
    // later.
    if (available_) return *available_;
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (error) {
        Debug::Logf("Secret service: none on the session bus ({})", error->message);
        g_error_free(error);
    }
    available_ = service != nullptr;
    if (service) g_object_unref(service);
    return *available_;
}

bool SecretStore::Save(std::string_view account, std::string_view secret) {
    if (!Available()) return false;
    // The copies supply the terminating NUL that the C functions need and a string_view does not
    // promise. For account "bob" the default label is "isles account bob".
    const std::string name(account), text(secret), label = application_ + " account " + name;
    GError* error = nullptr;
    gboolean ok = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), text.c_str(), nullptr,
                                             &error, "application", application_.c_str(), "account", name.c_str(),
                                             nullptr);
    // Failed comes first because the && would otherwise skip it, and with it the freeing of the
    // error.
    return !Failed(error, "saving a password") && ok;
}

std::optional<std::string> SecretStore::Load(std::string_view account) {
    if (!Available()) return std::nullopt;
    const std::string name(account);
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "application", application_.c_str(), "account",
                                               name.c_str(), nullptr);
    // An account without an item gives null and no error, so nothing is logged for it.
    if (Failed(error, "reading a password") || !found) return std::nullopt;
    std::string secret(found);
    // Clears libsecret's buffer before releasing it, which g_free would not do.
    secret_password_free(found);
    return secret;
}

bool SecretStore::Erase(std::string_view account) {
    // Without a service Save stores nothing, so there is nothing to delete.
    if (!Available()) return true;
    const std::string name(account);
    GError* error = nullptr;
    // The result only tells whether an item was removed; it is ignored because deleting an absent
    // account also counts as success.
    secret_password_clear_sync(Schema(), nullptr, &error, "application", application_.c_str(), "account", name.c_str(),
                               nullptr);
    return !Failed(error, "deleting a password");
}

}  // namespace isles
