#pragma once
/// Where the game keeps its files on this device.
#include <string>

namespace isles {

/// The data folder (saves, maps, screenshots) and the config folder (keys). Both are returned
/// without a trailing slash and created on first use; the config folder with owner-only access.
/// Safe to call from any thread.
class Paths {
public:
    /// $XDG_DATA_HOME/isles, else $HOME/.local/share/isles, unless SetDataFolder chose another.
    static std::string DataFolder();
    /// Overrides the data folder (the --data-dir option); an empty path restores the default.
    static void SetDataFolder(const std::string& path);
    /// $XDG_CONFIG_HOME/isles, else $HOME/.config/isles, unless SetConfigFolder chose another.
    static std::string ConfigFolder();
    /// Overrides the config folder; an empty path restores the default.
    static void SetConfigFolder(const std::string& path);
};

}  // namespace isles
