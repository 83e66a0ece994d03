// isles-backend's own rules, spoken to over raw HTTP.
#include "engine/core/Debug.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Poll.h"
#include "services/backend/Backend.h"
#include "services/backend/TokenSigner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

namespace isles::backend {
namespace {

using nlohmann::json;

class BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetConsoleFallback(false);
        folder = std::filesystem::temp_directory_path() /
                 ("isles-backend-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        Restart();
    }
    void TearDown() override {
        server.reset();
        std::filesystem::remove_all(folder);
        Debug::SetConsoleFallback(true);
    }
    void Restart() {
        server.reset();
        BackendConfig config;
        config.databasePath = (folder / "backend.sqlite").string();
        config.hashOpsLimit = 1;
        config.hashMemLimit = 8192;
        config.maxBodyBytes = 4096;
        server = std::make_unique<Backend>(config);
        ASSERT_TRUE(server->Start());
    }
    net::HttpResponse Call(const std::string& method, const std::string& path, const std::string& body = "") {
        auto task = http.SendJson(method, server->BaseUrl() + path, body);
        EXPECT_TRUE(net::PollUntil([&] { return task.IsDone(); }, std::chrono::seconds(10)));
        EXPECT_TRUE(task.Succeeded()) << task.Error().message;
        return task.Succeeded() ? task.Value() : net::HttpResponse{};
    }
    // Signs up and gives (uid, idToken, refreshToken).
    std::tuple<std::string, std::string, std::string> SignUp(const std::string& email) {
        auto r = Call("POST", "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=k",
                      json({{"email", email}, {"password", "password1"}, {"returnSecureToken", true}}).dump());
        json j = json::parse(r.body);
        return {j["localId"], j["idToken"], j["refreshToken"]};
    }
    std::string Db(const std::string& path, const std::string& token, const std::string& query = "") {
        return path + ".json?auth=" + token + query;
    }

    std::filesystem::path folder;
    std::unique_ptr<Backend> server;
    net::HttpClient http;
};

TEST_F(BackendTest, DatabaseTreeSupportsPutPatchDeleteAndSurvivesARestart) {
    auto [uid, token, refresh] = SignUp("tree@example.com");
    const std::string me = "/users/" + uid;
    EXPECT_EQ(Call("PUT", Db(me, token), R"({"username": "Ann", "kills": 3, "nested": {"a": {"b": true}}})").status, 200);
    EXPECT_EQ(Call("PATCH", Db(me, token), R"({"kills": 4, "nested/a/c": "x", "xp": null})").status, 200);
    EXPECT_EQ(Call("DELETE", Db(me + "/username", token)).status, 200);
    EXPECT_EQ(Call("PUT", Db(me + "/nested/a", token), R"("leaf")").status, 200);  // a subtree becomes a value
    Restart();
    EXPECT_EQ(json::parse(Call("GET", Db(me, token)).body), json::parse(R"({"kills": 4, "nested": {"a": "leaf"}})"));
    EXPECT_EQ(Call("PUT", Db(me + "/nested/a/deeper", token), "1").status, 200);  // and back into a tree
    EXPECT_EQ(json::parse(Call("GET", Db(me + "/nested", token)).body), json::parse(R"({"a": {"deeper": 1}})"));
    EXPECT_EQ(Call("GET", Db(me + "/missing", token)).body, "null");
}

TEST_F(BackendTest, OrderedQueriesLimitFromEitherEnd) {
    std::vector<std::string> tokens;
    for (int kills : {5, 1, 9, 3}) {
        auto [uid, token, refresh] = SignUp("u" + std::to_string(kills) + "@example.com");
        Call("PUT", Db("/users/" + uid + "/kills", token), std::to_string(kills));
        tokens.push_back(token);
    }
    auto kills = [&](const std::string& query) {
        std::vector<int> out;
        std::string body = Call("GET", Db("/users", tokens[0], query)).body;
        for (const json& user : json::parse(body)) out.push_back(user.value("kills", -1));
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(kills("&orderBy=%22kills%22&limitToFirst=2"), (std::vector<int>{1, 3}));
    EXPECT_EQ(kills("&orderBy=%22kills%22&limitToLast=1"), (std::vector<int>{9}));
    EXPECT_EQ(kills("&orderBy=%22kills%22"), (std::vector<int>{1, 3, 5, 9}));
    EXPECT_EQ(Call("GET", Db("/users", tokens[0], "&limitToFirst=1")).status, 400);
    EXPECT_EQ(Call("GET", Db("/users", tokens[0], "&orderBy=kills")).status, 400);  // not JSON-quoted
}

TEST_F(BackendTest, RulesRefuseBadTokensForeignWritesAndLargeBodies) {
    auto [uid, token, refresh] = SignUp("rules@example.com");
    auto [other, otherToken, otherRefresh] = SignUp("other@example.com");
    TokenSigner forger("not-the-server-secret");
    std::string forged = forger.Sign({uid, "rules@example.com", 0, 4102444800});
    std::string tampered = token;
    tampered[tampered.find('.') + 5] ^= 1;
    struct Case {
        const char* name;
        std::string method, path, body;
        long status;
    };
    const Case cases[] = {
        {"read without token", "GET", "/users.json", "", 401},
        {"read with forged token", "GET", Db("/users", forged), "", 401},
        {"read with tampered token", "GET", Db("/users", tampered), "", 401},
        {"write to another user", "PUT", Db("/users/" + other + "/kills", token), "1", 401},
        {"write at the root", "PUT", Db("/", token), "{}", 401},
        {"write to users", "PATCH", Db("/users", token), R"({")" + other + R"(/kills": 1})", 401},
        {"patch escaping own record", "PATCH", Db("/users/" + uid, token), R"({"../x": 1})", 400},
        {"key with a dot", "PUT", Db("/users/" + uid, token), R"({"a.b": 1})", 400},
        {"not JSON", "PUT", Db("/users/" + uid + "/x", token), "{nope", 400},
        {"body over the limit", "PUT", Db("/users/" + uid + "/x", token), "\"" + std::string(5000, 'a') + "\"", 413},
        {"own write", "PATCH", Db("/users", token), R"({")" + uid + R"(/kills": 1})", 200},
    };
    for (const Case& c : cases) EXPECT_EQ(Call(c.method, c.path, c.body).status, c.status) << c.name;
    EXPECT_EQ(Call("GET", Db("/users/" + other, token)).body, "null");
}

TEST_F(BackendTest, SecretsAreStoredOnlyAsHashes) {
    auto [uid, token, refresh] = SignUp("hash@example.com");
    auto form = http.PostForm(server->BaseUrl() + "/Register.php", {{"UserName", "Ann"}, {"Password", "map-pw-123"}, {"Email", "a@b.c"}});
    net::PollUntil([&] { return form.IsDone(); }, std::chrono::seconds(10));
    server.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "backend.sqlite").string().c_str(), &db), SQLITE_OK);
    std::string dump;
    for (const char* sql : {"SELECT password_hash FROM accounts", "SELECT hash FROM refresh_tokens",
                            "SELECT password_hash FROM map_users"}) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) dump += std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) + "\n";
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    EXPECT_NE(dump.find("$argon2id$"), std::string::npos);
    EXPECT_NE(dump.find(TokenSigner::HashToken(refresh)), std::string::npos);
    for (const std::string& secret : {std::string("password1"), std::string("map-pw-123"), refresh})
        EXPECT_EQ(dump.find(secret), std::string::npos);
}

TEST_F(BackendTest, RefreshTokensAreCheckedAndExpiredTokensRefused) {
    auto [uid, token, refresh] = SignUp("refresh@example.com");
    const std::string url = server->BaseUrl() + "/securetoken.googleapis.com/v1/token?key=k";
    auto post = [&](const std::string& value) {
        auto t = http.PostForm(url, {{"grant_type", "refresh_token"}, {"refresh_token", value}});
        net::PollUntil([&] { return t.IsDone(); }, std::chrono::seconds(10));
        return t.Value();
    };
    auto good = post(refresh);
    ASSERT_EQ(good.status, 200);
    EXPECT_EQ(json::parse(good.body)["user_id"], uid);
    auto bad = post(refresh + "x");
    EXPECT_EQ(bad.status, 400);
    EXPECT_EQ(json::parse(bad.body)["error"]["message"], "INVALID_REFRESH_TOKEN");

    TokenSigner signer("secret");
    std::string expired = signer.Sign({uid, "e", 100, 200});
    EXPECT_FALSE(signer.Verify(expired, 300));
    EXPECT_TRUE(signer.Verify(expired, 150));
}

TEST(BackendStartTest, OtherAddressesNeedACertificate) {
    Debug::SetConsoleFallback(false);
    BackendConfig config;
    config.host = "0.0.0.0";
    Backend open(config);
    EXPECT_FALSE(open.Start());
    config.certFile = "/nonexistent/cert.pem";
    config.keyFile = "/nonexistent/key.pem";
    Backend badCert(config);
    EXPECT_FALSE(badCert.Start());
    Debug::SetConsoleFallback(true);
}

TEST(BackendStartTest, EmbeddedServerKeepsItsDatabaseInTheDataFolder) {
    auto folder = std::filesystem::temp_directory_path() / ("isles-embedded-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    {
        auto embedded = StartEmbedded(folder.string());
        ASSERT_TRUE(embedded);
        EXPECT_TRUE(embedded->BaseUrl().starts_with("http://127.0.0.1:"));
        EXPECT_TRUE(std::filesystem::exists(folder / "backend.sqlite"));
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace isles::backend
