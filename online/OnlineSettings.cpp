/*
 * Builds the set of service addresses and keys, either from one base address or from the text of a
 * config file. Load reads the file and passes it to Parse, which leaves settings that are not
 * named at their defaults. FillMissingFrom can then complete the result from a second set.
 */
#include "online/OnlineSettings.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

namespace isles {
OnlineSettings OnlineSettings::ForBackend(const std::string& baseUrl) {
    OnlineSettings s;
    // The service's host name becomes a path segment, so a single base address can carry both
    // sign-in and token refresh.
    s.authUrl = baseUrl + "/identitytoolkit.googleapis.com";
    s.tokenUrl = baseUrl + "/securetoken.googleapis.com";
    s.databaseUrl = baseUrl;
    s.apiKey = "isles-local";
    s.mapServerUrl = baseUrl + "/";
    return s;
}

OnlineSettings OnlineSettings::ForAuthEmulator(const std::string& hostPort) {
    // databaseUrl stays empty here, so HasRemoteAccounts is false for these settings.
    OnlineSettings s;
    s.authUrl = "http://" + hostPort + "/identitytoolkit.googleapis.com";
    s.tokenUrl = "http://" + hostPort + "/securetoken.googleapis.com";
    s.apiKey = "emulator-key";
    return s;
}

OnlineSettings OnlineSettings::Parse(const std::string& text) {
    OnlineSettings s;
    size_t start = 0;
    int lineNo = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = Format::Trim(text.substr(start, end - start));
        start = end + 1;
        ++lineNo;
        // '#' starts a comment only as the first character of the trimmed line; further on it
        // belongs to the value.
        if (line.empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            Debug::LogWarningf("online.conf line {}: expected name = value", lineNo);
            continue;
        }
        // The split is at the first "=", so "api_key = a=b" gives the value "a=b". When a name is
        // repeated, the last line wins.
        std::string name = Format::Trim(line.substr(0, eq)), value = Format::Trim(line.substr(eq + 1));
        if (name == "auth_url") s.authUrl = value;
        else if (name == "token_url") s.tokenUrl = value;
        else if (name == "database_url") s.databaseUrl = value;
        else if (name == "api_key") s.apiKey = value;
        else if (name == "map_server_url") s.mapServerUrl = value;
        else if (name == "ping_host") s.pingHost = value;
        else if (name == "admin_uid") s.adminUid = value;
        else if (name == "ca_file") s.caFile = value;
        else Debug::LogWarningf("online.conf line {}: unknown setting \"{}\"", lineNo, name);
        if (start > text.size()) break;
    }
    return s;
}

std::optional<OnlineSettings> OnlineSettings::Load(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return std::nullopt;
    auto text = FileIO::ReadFile(path);
    if (!text) return std::nullopt;
    return Parse(*text);
}

std::string OnlineSettings::DefaultPath() { return Paths::ConfigFolder() + "/online.conf"; }

void OnlineSettings::FillMissingFrom(const OnlineSettings& other) {
    auto fill = [](std::string& mine, const std::string& theirs) {
        if (mine.empty()) mine = theirs;
    };
    // The four account settings are replaced as a group: if authUrl or databaseUrl is empty, a
    // tokenUrl or apiKey that was set is overwritten too, so all four come from the same source.
    if (!HasRemoteAccounts()) {
        authUrl = other.authUrl;
        tokenUrl = other.tokenUrl;
        databaseUrl = other.databaseUrl;
        apiKey = other.apiKey;
    }
    // Reached with an empty tokenUrl when the accounts are configured without "token_url", for
    // instance.
    if (tokenUrl.empty()) tokenUrl = "https://securetoken.googleapis.com";
    fill(mapServerUrl, other.mapServerUrl);
}

}  // namespace isles
