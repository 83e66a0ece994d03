/*
 * Parse starts from the default settings and overwrites them line by line, so a missing or
 * rejected line keeps the value already there, and a repeated name takes its last valid value.
 * Load falls back to the same defaults when the file cannot be read.
 */
#include "progression/EconomySettings.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Paths.h"

namespace isles {
EconomySettings EconomySettings::Parse(const std::string& text) {
    EconomySettings s;
    std::istringstream lines(text);
    std::string line;
    for (int lineNo = 1; std::getline(lines, line); ++lineNo) {
        // Trimmed before the test for '#', so indented comments are skipped too.
        line = Format::Trim(line);
        if (line.empty() || line[0] == '#') continue;
        // Splits at the first '=', so a value may contain more of them: "store_page = a?b=c" gives
        // "a?b=c".
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            Debug::LogWarningf("economy.conf line {}: expected name = value", lineNo);
            continue;
        }
        const std::string name = Format::Trim(line.substr(0, eq)), value = Format::Trim(line.substr(eq + 1));
        if (name == "store_page") {
            s.storePage = value;
        } else if (name == "ad_game_id") {
            s.adGameId = value;
        } else if (name == "sponsor_reel") {
            // The match is exact: "ON" is logged and changes nothing.
            if (value == "on") s.sponsorReel = true;
            else if (value == "off") s.sponsorReel = false;
            else Debug::LogWarningf("economy.conf line {}: sponsor_reel is on or off", lineNo);
        } else {
            Debug::LogWarningf("economy.conf line {}: unknown setting \"{}\"", lineNo, name);
        }
    }
    return s;
}

EconomySettings EconomySettings::Load(const std::string& path) {
    auto text = FileIO::ReadFile(path);
    return text ? Parse(*text) : EconomySettings{};
}

std::string EconomySettings::DefaultPath() { return Paths::ConfigFolder() + "/economy.conf"; }

}  // namespace isles
