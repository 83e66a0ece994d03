#pragma once
/// Where the online services are: the hosted service, its local auth emulator, or isles-backend.
#include <optional>
#include <string>

namespace isles {

/// Base addresses and keys of the online services; read from "online.conf" in the config folder.
struct OnlineSettings {
    /// Sign-in REST base ("auth_url"), e.g. https://identitytoolkit.googleapis.com.
    std::string authUrl;
    /// Token refresh REST base ("token_url"), e.g. https://securetoken.googleapis.com.
    std::string tokenUrl;
    /// Realtime database base ("database_url"), e.g. https://PROJECT-default-rtdb.firebaseio.com.
    std::string databaseUrl;
    /// The project's web API key ("api_key").
    std::string apiKey;
    /// Map server base ("map_server_url"); the script names are appended to it.
    std::string mapServerUrl;
    /// Host probed by the connectivity check ("ping_host").
    std::string pingHost = "example.com";
    /// User id of the account that sees the creative admin tools ("admin_uid"); empty: nobody.
    std::string adminUid;
    /// Extra trusted certificates in PEM ("ca_file"), for a LAN backend with its own certificate.
    std::string caFile;

    /// Settings for an isles-backend serving every service at baseUrl (no trailing slash).
    static OnlineSettings ForBackend(const std::string& baseUrl);
    /// Settings for the hosted service's local auth emulator at hostPort ("127.0.0.1:9099").
    static OnlineSettings ForAuthEmulator(const std::string& hostPort);
    /// Parses "name = value" lines ('#' starts a comment); unknown names are logged and ignored.
    static OnlineSettings Parse(const std::string& text);
    /// Reads the file, nothing when it does not exist.
    static std::optional<OnlineSettings> Load(const std::string& path);
    /// The config folder's "online.conf".
    static std::string DefaultPath();

    /// True when sign-in and database point somewhere (otherwise the game starts its embedded backend).
    bool HasRemoteAccounts() const { return !authUrl.empty() && !databaseUrl.empty(); }
    /// True when a map server is configured.
    bool HasRemoteMapServer() const { return !mapServerUrl.empty(); }
    /// Fills every empty address from other (the embedded backend's settings).
    void FillMissingFrom(const OnlineSettings& other);
};

}  // namespace isles
