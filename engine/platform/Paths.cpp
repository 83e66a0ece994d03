/*
 * Works out the data and config folders from an override, an XDG variable or the home folder,
 * creates them when first asked for and remembers the result. Both live in one PathState, whose
 * mutex each public method holds while Resolve reads or fills a Folder. Setting an override
 * replaces the whole Folder, which drops the remembered path, so the next getter resolves afresh.
 */
#include "engine/platform/Paths.h"

#include "engine/core/Debug.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace isles {
namespace {

namespace fs = std::filesystem;

struct Folder {
    std::string override;
    std::string resolved;  // empty until first use after each change
};

struct PathState {
    std::mutex mutex;
    Folder data;
    Folder config;
};

PathState& State() {
    static PathState state;
    return state;
}

// Prefers an absolute HOME, then the user's entry in the password database, and last the current
// folder.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return fs::current_path().string();
}

// XDG says a relative base path is invalid and must be ignored.
std::string Base(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    return HomeFolder() + "/" + fallbackUnderHome;
}

// Folders the game creates get the given access; an existing folder keeps its own.
std::string Resolve(Folder& folder, const std::string& defaultPath, fs::perms createdPerms) {
    if (!folder.resolved.empty()) return folder.resolved;
    std::error_code error;
    // A relative override is fixed against the current folder at first use, so a later change of
    // folder does not move it.
    fs::path path = folder.override.empty() ? fs::path(defaultPath) : fs::absolute(folder.override, error);
    // Normalising keeps a final slash: "/a/b/" is trimmed to "/a/b" below, while the size test
    // keeps "/" whole.
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    bool created = fs::create_directories(text, error);
    if (error) {
        Debug::LogErrorf("Could not create folder {}: {}", text, error.message());
        // The path is returned but not remembered, so the next call tries to create the folder
        // again.
        return text;
    }
    if (created && createdPerms != fs::perms::none) fs::permissions(text, createdPerms, error);
    folder.resolved = text;
    return text;
}

}  // namespace

std::string Paths::DataFolder() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return Resolve(state.data, Base("XDG_DATA_HOME", ".local/share") + "/isles", fs::perms::none);
}

void Paths::SetDataFolder(const std::string& path) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.data = Folder{path, {}};
}

std::string Paths::ConfigFolder() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return Resolve(state.config, Base("XDG_CONFIG_HOME", ".config") + "/isles", fs::perms::owner_all);
}

void Paths::SetConfigFolder(const std::string& path) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.config = Folder{path, {}};
}

}  // namespace isles
