/*
 * Parses settings text into an OnlineSettings, then fills its gaps from one built for an embedded
 * server's address, with log output captured so that the parser's complaints can be checked.
 */
#include "engine/core/Debug.h"
#include "online/OnlineSettings.h"

#include <gtest/gtest.h>

namespace isles {
namespace {

TEST(OnlineSettingsTest, ParsesNamesAndFallsBackToTheEmbeddedServer) {
    Debug::SetConsoleFallback(false);
    ScopedLogCapture log;
    // Spaces around names and values are dropped, and a line is split at its first equals sign
    // only, so "api_key = k = with equals" keeps the second one in the value.
    OnlineSettings s = OnlineSettings::Parse(
        "# hosted sign-in, own map server\n"
        "auth_url = https://identitytoolkit.googleapis.com\n"
        "  database_url=https://p.example.org  \n"
        "api_key = k = with equals\n"
        "colour = blue\n"
        "no equals sign\n"
        "ping_host = ping.example.org");
    EXPECT_EQ(s.authUrl, "https://identitytoolkit.googleapis.com");
    EXPECT_EQ(s.databaseUrl, "https://p.example.org");
    EXPECT_EQ(s.apiKey, "k = with equals");
    EXPECT_EQ(s.pingHost, "ping.example.org");
    EXPECT_TRUE(log.Contains("unknown setting \"colour\""));
    EXPECT_TRUE(log.Contains("line 6"));
    ASSERT_TRUE(s.HasRemoteAccounts());

    OnlineSettings embedded = OnlineSettings::ForBackend("http://127.0.0.1:5000");
    s.FillMissingFrom(embedded);
    EXPECT_EQ(s.authUrl, "https://identitytoolkit.googleapis.com");  // configured values stay
    // No token address was configured, yet the embedded server's is not used: it follows the
    // hosted auth_url.
    EXPECT_EQ(s.tokenUrl, "https://securetoken.googleapis.com");
    EXPECT_EQ(s.mapServerUrl, "http://127.0.0.1:5000/");

    OnlineSettings onlyAuth = OnlineSettings::Parse("auth_url = https://a.example.org\n");
    onlyAuth.FillMissingFrom(embedded);  // half a remote account service is no service: all local
    EXPECT_EQ(onlyAuth.authUrl, embedded.authUrl);
    EXPECT_EQ(onlyAuth.databaseUrl, embedded.databaseUrl);
    Debug::SetConsoleFallback(true);
}

}  // namespace
}  // namespace isles
