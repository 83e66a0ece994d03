#include "engine/platform/SecretStore.h"

#include "engine/core/Debug.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Paths.h"

#include <sodium.h>
#include <sys/stat.h>

#include <vector>

namespace isles {
namespace {
constexpr std::string_view kPrefix = "sb1:";
}

SecretStore::SecretStore() : SecretStore(Paths::ConfigFolder() + "/secret.key") {}

SecretStore::SecretStore(std::string keyPath) : keyPath_(std::move(keyPath)) {}

bool SecretStore::LoadKey() {
    if (!key_.empty()) return true;
    if (sodium_init() < 0) {
        Debug::LogError("Secret store: libsodium failed to start");
        return false;
    }
    struct stat info {};
    if (stat(keyPath_.c_str(), &info) == 0) {
        if ((info.st_mode & 077) != 0) {
            Debug::LogWarningf("Secret store: key file {} was readable by others; restricting it", keyPath_);
            chmod(keyPath_.c_str(), 0600);
        }
        auto bytes = FileIO::ReadFile(keyPath_);
        if (!bytes || bytes->size() != crypto_secretbox_KEYBYTES) {
            Debug::LogErrorf("Secret store: key file {} is unreadable or damaged", keyPath_);
            return false;
        }
        key_ = std::move(*bytes);
        return true;
    }
    std::string fresh(crypto_secretbox_KEYBYTES, '\0');
    randombytes_buf(fresh.data(), fresh.size());
    if (!FileIO::WriteFileAtomically(keyPath_, fresh, 0600)) {
        sodium_memzero(fresh.data(), fresh.size());
        return false;
    }
    key_ = std::move(fresh);
    return true;
}

std::optional<std::string> SecretStore::Protect(std::string_view secret) {
    if (!LoadKey()) return std::nullopt;
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + secret.size());
    unsigned char* nonce = box.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(secret.data()),
                          secret.size(), nonce, reinterpret_cast<const unsigned char*>(key_.data()));
    std::string text(sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.find('\0'));
    return std::string(kPrefix) + text;
}

std::optional<std::string> SecretStore::Reveal(std::string_view protectedText) {
    if (!protectedText.starts_with(kPrefix) || !LoadKey()) return std::nullopt;
    protectedText.remove_prefix(kPrefix.size());
    std::vector<unsigned char> box(protectedText.size());
    size_t boxSize = 0;
    if (sodium_base642bin(box.data(), box.size(), protectedText.data(), protectedText.size(), nullptr, &boxSize,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        boxSize < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    std::string secret(boxSize - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(secret.data()),
                                   box.data() + crypto_secretbox_NONCEBYTES, boxSize - crypto_secretbox_NONCEBYTES,
                                   box.data(), reinterpret_cast<const unsigned char*>(key_.data())) != 0)
        return std::nullopt;
    return secret;
}

}  // namespace isles
