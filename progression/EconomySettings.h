#pragma once
/// The economy's settings, from "economy.conf" in the config folder ("name = value" lines,
/// '#' starts a comment): the store page a rate vehicle opens, the rewarded-video provider's
/// game id, and whether the desktop sponsor reel plays rewarded videos at all.
#include <optional>
#include <string>

namespace isles {

struct EconomySettings {
    /// The app's store page ("store_page"); empty opens nothing.
    std::string storePage;
    /// The game id given to the rewarded-video provider ("ad_game_id").
    std::string adGameId = "isles-desktop";
    /// The desktop sponsor reel plays rewarded videos ("sponsor_reel = on|off").
    bool sponsorReel = true;

    /// Parses the lines; unknown names and bad values are logged and ignored.
    static EconomySettings Parse(const std::string& text);
    /// Reads the file; the defaults when it does not exist.
    static EconomySettings Load(const std::string& path);
    /// The config folder's "economy.conf".
    static std::string DefaultPath();
};

}  // namespace isles
