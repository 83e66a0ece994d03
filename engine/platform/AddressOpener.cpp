/*
 * Checks web addresses and passes them to a replaceable opener function. Open refuses what
 * IsOpenable rejects, then calls the function kept in Current, or only logs when none is set.
 * OpenWithDesktop fits SetOpener and repeats the check, since it can also be called directly.
 */
#include "engine/platform/AddressOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Debug.h"

extern char** environ;

namespace isles::AddressOpener {
namespace {

std::function<bool(const std::string&)>& Current() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

}  // namespace

bool IsOpenable(const std::string& address) {
    const bool scheme = address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
    if (!scheme || address.size() > 2048) return false;
    // As unsigned char, UTF-8 bytes above 0x7f stay large; as negative values they would be
    // refused as control characters.
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

bool Open(const std::string& address) {
    if (!IsOpenable(address)) {
        Debug::LogWarningf("Not opening \"{}\": only http and https addresses are opened", address);
        return false;
    }
    if (!Current()) {
        Debug::Logf("Open address {}", address);
        return true;
    }
    return Current()(address);
}

void SetOpener(std::function<bool(const std::string&)> opener) { Current() = std::move(opener); }

bool OpenWithDesktop(const std::string& address) {
    if (!IsOpenable(address)) return false;
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Debug::LogWarningf("Could not start xdg-open for {}", address);
        return false;
    }
    // The browser outlives the opener; reap the opener itself so it leaves no zombie.
    int status = 0;
    waitpid(pid, &status, 0);
    // A launcher killed by a signal counts as failure, as does a nonzero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace isles::AddressOpener
