// isles-backend's own rules, spoken to over raw HTTP.
#include "engine/core/Debug.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Poll.h"
#include "services/backend/Backend.h"
#include "services/backend/BackendStore.h"
#include "services/backend/SignInThrottle.h"
#include "services/backend/TokenSigner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <vector>

namespace isles::backend {
namespace {

using nlohmann::json;

// Runs a real Backend inside the test process, on a database in a folder of its own, and talks to
// it over HTTP as a client would. SetUp starts the server, and Restart replaces it while keeping
// the folder, so stored data carries over. The helpers wait up to ten seconds for an answer and
// hand back the response, error statuses included, for the test to judge. Settings reach the
// server only when it is built, so a change to them needs a Restart.
class BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetConsoleFallback(false);
        // The process id and the test's name keep tests that run side by side from sharing a
        // database.
        folder = std::filesystem::temp_directory_path() /
                 ("isles-backend-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        Restart();
    }
    void TearDown() override {
        // The server goes first, because it works on the database in the folder that is removed
        // next.
        server.reset();
        std::filesystem::remove_all(folder);
        Debug::SetConsoleFallback(true);
    }
    // The old server is destroyed before the new one opens the same database file. Requests read
    // BaseUrl each time they are sent, so nothing depends on the address staying the same across a
    // restart. The ASSERT leaves only this helper; the calling test runs on after a failed start.
    void Restart(size_t maxBody = 4096) {
        server.reset();
        BackendConfig config;
        config.maxBodyBytes = maxBody;
        config.databasePath = (folder / "backend.sqlite").string();
        // The lowest hashing cost keeps the many sign-ups quick.
        // UnknownNamesCostOnePasswordCheckAtTheRealCost repeats this pair of values, so change
        // both together.
        config.hashOpsLimit = 1;
        config.hashMemLimit = 8192;
        // Copies the callback, so assigning the member later has no effect until the next Restart.
        config.onPasswordCheck = onPasswordCheck;
        server = std::make_unique<Backend>(config);
        ASSERT_TRUE(server->Start());
    }
    net::HttpResponse Call(const std::string& method, const std::string& path, const std::string& body = "") {
        auto task = http.SendJson(method, server->BaseUrl() + path, body);
        EXPECT_TRUE(net::PollUntil([&] { return task.IsDone(); }, std::chrono::seconds(10)));
        // Success means that an answer arrived. A 401 or 413 passes here too and reaches the
        // caller as a status; a failed transfer records a test failure and gives an empty
        // response.
        EXPECT_TRUE(task.Succeeded()) << task.Error().message;
        return task.Succeeded() ? task.Value() : net::HttpResponse{};
    }
    // Signs up and gives (uid, idToken, refreshToken).
    std::tuple<std::string, std::string, std::string> SignUp(const std::string& email) {
        // Every account gets the password "password1", which the sign-in tests count on. An answer
        // without the three fields makes the JSON conversion throw, which ends the test at this
        // point.
        auto r = Call("POST", "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=k",
                      json({{"email", email}, {"password", "password1"}, {"returnSecureToken", true}}).dump());
        json j = json::parse(r.body);
        return {j["localId"], j["idToken"], j["refreshToken"]};
    }
    net::HttpResponse Form(const std::string& script, const std::vector<std::pair<std::string, std::string>>& fields,
                           const std::string& cookie = "") {
        std::string body;
        // Only the values are escaped; field names go out as written and must need no escaping.
        // The separator is added from the second field on, giving a=1&b=2.
        for (const auto& [k, v] : fields) body += (body.empty() ? "" : "&") + k + "=" + net::HttpClient::Escape(v);
        net::HttpRequest request{"POST", server->BaseUrl() + "/" + script, {{"Content-Type", "application/x-www-form-urlencoded"}}, body};
        if (!cookie.empty()) request.headers.push_back({"Cookie", cookie});
        auto task = http.Send(request);
        EXPECT_TRUE(net::PollUntil([&] { return task.IsDone(); }, std::chrono::seconds(10)));
        return task.Succeeded() ? task.Value() : net::HttpResponse{};
    }
    // Reduces a sign-in to the server's error message, or "OK" when the answer has no error
    // member. Parsing does not throw here: a body that is not JSON has no such member either, so
    // callers compare with a definite error text.
    std::string SignInError(const std::string& email, const std::string& password) {
        auto r = Call("POST", "/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword?key=k",
                      json({{"email", email}, {"password", password}}).dump());
        json j = json::parse(r.body, nullptr, false);
        return j.contains("error") ? j["error"]["message"].get<std::string>() : "OK";
    }
    // The query is appended after the token and therefore has to begin with "&".
    std::string Db(const std::string& path, const std::string& token, const std::string& query = "") {
        return path + ".json?auth=" + token + query;
    }

    std::filesystem::path folder;
    std::unique_ptr<Backend> server;
    net::HttpClient http;
    // Receives the hash that a password is checked against. It can be called while a request is
    // being served, so whatever it touches needs a lock.
    std::function<void(const std::string& hash)> onPasswordCheck;
};

TEST_F(BackendTest, DatabaseTreeSupportsPutPatchDeleteAndSurvivesARestart) {
    auto [uid, token, refresh] = SignUp("tree@example.com");
    const std::string me = "/users/" + uid;
    EXPECT_EQ(Call("PUT", Db(me, token), R"({"username": "Ann", "kills": 3, "MapData": "a"})").status, 200);
    // PATCH merges: kills goes from 3 to 4, MapData1 is added and username stays until the DELETE.
    // A null removes its key, so xp never shows up in the final record.
    EXPECT_EQ(Call("PATCH", Db(me, token), R"({"kills": 4, "MapData1": "b", "xp": null})").status, 200);
    EXPECT_EQ(Call("DELETE", Db(me + "/username", token)).status, 200);
    EXPECT_EQ(Call("PUT", Db(me + "/MapData", token), R"("leaf")").status, 200);
    // Restarting before the read proves that the tree comes from the database file and not from
    // memory. The token issued by the previous server must still be accepted.
    Restart();
    EXPECT_EQ(json::parse(Call("GET", Db(me, token)).body), json::parse(R"({"kills": 4, "MapData": "leaf", "MapData1": "b"})"));
    EXPECT_EQ(Call("GET", Db(me + "/Likes", token)).body, "null");
}

TEST_F(BackendTest, UserRecordsHoldOnlyTheirFieldsWithTheirTypes) {
    auto [uid, token, refresh] = SignUp("rules@example.com");
    const std::string me = "/users/" + uid;
    // In order: an unknown field beside a valid one, text for a number, a number for text, a
    // MapData name outside the permitted ones, a child below a plain value, and a fraction where a
    // whole number is needed.
    const std::pair<std::string, std::string> refused[] = {
        {me, R"({"username": "Ann", "isAdmin": true})"}, {me + "/kills", R"("many")"}, {me + "/Likes", "3"},
        {me + "/MapData5", R"("x")"},                     {me + "/xp/deep", "1"},      {me + "/kills", "1.5"}};
    for (const auto& [path, body] : refused) EXPECT_EQ(Call("PUT", Db(path, token), body).status, 401) << path << " " << body;
    // kills alone would be accepted, but the unknown coins refuses the whole PATCH. The read that
    // follows shows that the valid half was not written either.
    EXPECT_EQ(Call("PATCH", Db(me, token), R"({"kills": 2, "coins": 9})").status, 401);
    EXPECT_EQ(Call("GET", Db(me, token)).body, "null") << "nothing of a refused write is kept";
}

TEST_F(BackendTest, ConditionalWritesRefuseAStaleVersion) {
    auto [uid, token, refresh] = SignUp("cas@example.com");
    const std::string likes = "/users/" + uid + "/Likes";
    auto send = [&](net::HttpRequest r) {
        // The address is filled in here, which is why the requests below leave it empty.
        r.url = server->BaseUrl() + Db(likes, token);
        auto task = http.Send(r);
        EXPECT_TRUE(net::PollUntil([&] { return task.IsDone(); }, std::chrono::seconds(10)));
        return task.Succeeded() ? task.Value() : net::HttpResponse{};
    };
    auto read = [&] { return send({"GET", "", {{"X-Firebase-ETag", "true"}}, ""}); };
    auto put = [&](const std::string& etag, const std::string& body) {
        return send({"PUT", "", {{"if-match", etag}, {"Content-Type", "application/json"}}, body});
    };
    const std::string first = read().Header("ETag");
    // Nothing is stored yet, but the missing value has an ETag as well, so even the first write
    // can be conditional.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(put(first, R"("A:1,")").status, 200);
    // The first write has changed the version, so reusing its ETag must fail with 412. The refusal
    // brings the current value and its ETag, which lets a client merge "B:1," into "A:1," and
    // retry without another read.
    auto stale = put(first, R"("B:1,")");
    EXPECT_EQ(stale.status, 412);
    EXPECT_EQ(stale.body, R"("A:1,")") << "the refusal carries the current value";
    EXPECT_EQ(put(stale.Header("ETag"), R"("A:1,B:1,")").status, 200);
    EXPECT_EQ(read().body, R"("A:1,B:1,")");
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
        // The answer is an object keyed by user, so its order says nothing about the kills.
        // Sorting makes the comparison depend only on which users were selected: of 1, 3, 5 and 9,
        // the first two are 1 and 3 and the last one is 9.
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(kills("&orderBy=%22kills%22&limitToFirst=2"), (std::vector<int>{1, 3}));
    EXPECT_EQ(kills("&orderBy=%22kills%22&limitToLast=1"), (std::vector<int>{9}));
    EXPECT_EQ(kills("&orderBy=%22kills%22"), (std::vector<int>{1, 3, 5, 9}));
    // A limit has no meaning without an order, so it is refused with 400. %22 in the queries above
    // is an encoded double quote, as orderBy takes a JSON string.
    EXPECT_EQ(Call("GET", Db("/users", tokens[0], "&limitToFirst=1")).status, 400);
    EXPECT_EQ(Call("GET", Db("/users", tokens[0], "&orderBy=kills")).status, 400);  // not JSON-quoted
}

TEST_F(BackendTest, RulesRefuseBadTokensForeignWritesAndLargeBodies) {
    auto [uid, token, refresh] = SignUp("rules@example.com");
    auto [other, otherToken, otherRefresh] = SignUp("other@example.com");
    TokenSigner forger("not-the-server-secret");
    // Carries the right uid and email but is signed with a different secret, so the signature
    // alone has to give it away.
    std::string forged = forger.Sign({uid, "rules@example.com", 0, 4102444800});
    std::string tampered = token;
    // Flips one bit in the part after the first dot and leaves the rest of the token as it was, so
    // the contents no longer match their signature.
    tampered[tampered.find('.') + 5] ^= 1;
    struct Case {
        const char* name;
        std::string method, path, body;
        long status;
    };
    // 401 stands for a bad token or a place the user may not write, 400 for a malformed path, key
    // or body, and 413 for size: 5000 letters and two quotes exceed the 4096-byte limit. An
    // encoded %2F and a double slash both count as an empty segment. The last case has the same
    // form as "write to users" but names the user's own record, so the 401 there is due to the
    // foreign uid and not to the form.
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
        {"empty segment", "PUT", Db("/users/" + uid + "/%2F", token), "{}", 400},
        {"double slash", "PUT", Db("/users/" + uid + "//x", token), "1", 400},
        {"own write", "PATCH", Db("/users", token), R"({")" + uid + R"(/kills": 1})", 200},
    };
    for (const Case& c : cases) EXPECT_EQ(Call(c.method, c.path, c.body).status, c.status) << c.name;
    // Reading another user's record is allowed; it is still empty, so none of the refused writes
    // got through.
    EXPECT_EQ(Call("GET", Db("/users/" + other, token)).body, "null");
}

TEST_F(BackendTest, SecretsAreStoredOnlyAsHashes) {
    auto [uid, token, refresh] = SignUp("hash@example.com");
    // Adds a map-server user, so that all three tables read below have a row: accounts and
    // refresh_tokens were filled by the sign-up.
    auto form = http.PostForm(server->BaseUrl() + "/Register.php", {{"UserName", "Ann"}, {"Password", "map-pw-123"}, {"Email", "a@b.c"}});
    net::PollUntil([&] { return form.IsDone(); }, std::chrono::seconds(10));
    // Shuts the server down so that the test reads the file with no other connection open on it.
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
    // Passwords show up as argon2id strings. The refresh token is stored as the digest HashToken
    // gives, which is the same for the same token and can therefore be looked up; the token itself
    // must not appear in the dump.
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
    // One extra character makes it a token the server never issued.
    auto bad = post(refresh + "x");
    EXPECT_EQ(bad.status, 400);
    EXPECT_EQ(json::parse(bad.body)["error"]["message"], "INVALID_REFRESH_TOKEN");

    // Valid from 100 to 200. Verify takes the current time as an argument, so the same token can
    // be tried at 150 and at 300 without waiting.
    TokenSigner signer("secret");
    std::string expired = signer.Sign({uid, "e", 100, 200});
    EXPECT_FALSE(signer.Verify(expired, 300));
    EXPECT_TRUE(signer.Verify(expired, 150));
}

TEST_F(BackendTest, MapServerFormsUpToTheBodyLimitPublish) {
    // Raises the limit to 1 MiB, because the map of at least 20 KiB would not fit the default 4096
    // bytes.
    Restart(1 << 20);
    ASSERT_EQ(Form("Register.php", {{"UserName", "Ann"}, {"Password", "map-pw-123"}, {"Email", "a@b.c"}}).body,
              "New record created successfully");
    auto login = Form("Login.php", {{"UserName", "Ann"}, {"Password", "map-pw-123"}});
    ASSERT_EQ(login.body, "Login Success");
    // Keeps only name=value from Set-Cookie; the attributes after the first semicolon are not sent
    // back.
    std::string cookie = login.Header("Set-Cookie").substr(0, login.Header("Set-Cookie").find(';'));
    std::string map = "Loop\nAnn\n3\n20\n400\n";
    while (map.size() < 20 * 1024) map += "Block,12.5,3,-40.25,0,90,0\n";
    auto published = Form("PublishMap.php", {{"UserName", "Ann"}, {"MapName", "Loop"}, {"MapData", map}, {"Id", "0"}}, cookie);
    EXPECT_EQ(published.status, 200);
    EXPECT_EQ(published.body, "Map Published:)");
    // The id comes from the Map-Id header of the publish answer. The download must match byte for
    // byte, so line breaks, commas and minus signs have to survive the form encoding.
    EXPECT_EQ(Form("DownloadSpecificMap.php", {{"Id", published.Header("Map-Id")}}).body, map);
    // The map data alone fills the limit of 1 << 20 bytes, and the other fields push the body over
    // it.
    auto over = Form("PublishMap.php", {{"UserName", "Ann"}, {"MapName", "Big"}, {"MapData", std::string(1 << 20, 'x')}, {"Id", "0"}}, cookie);
    EXPECT_EQ(over.status, 413);
}

TEST_F(BackendTest, RegistrationNeedsSixCharactersAndAFreeFoldedName) {
    struct Case {
        const char* user;
        const char* password;
        const char* answer;
    };
    // The cases share one database, so their order matters. The two short passwords must not
    // reserve the name, or the third case would fail. After that "Eve", "eve " and "  EVE\t" all
    // fold to the taken "eve", a name of blanks counts as missing, and "Evelyn" is free because
    // whole names are compared.
    const Case cases[] = {
        {"eve", "x", "Password should be at least 6 characters"},
        {"eve", "12345", "Password should be at least 6 characters"},
        {"eve", "123456", "New record created successfully"},
        {"Eve", "123456", "Username Already Taken"},
        {"eve ", "123456", "Username Already Taken"},
        {"  EVE\t", "123456", "Username Already Taken"},
        {"   ", "123456", "UserName and Password are required"},
        {"Evelyn", "123456", "New record created successfully"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Form("Register.php", {{"UserName", c.user}, {"Password", c.password}, {"Email", "e@x.y"}}).body, c.answer)
            << c.user << " / " << c.password;
    // Account sign-up keeps the same six-character minimum but reports it with a code of its own.
    auto r = Call("POST", "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=k",
                  json({{"email", "short@example.com"}, {"password", "12345"}}).dump());
    EXPECT_NE(r.body.find("WEAK_PASSWORD"), std::string::npos);
}

TEST_F(BackendTest, FailedSignInsAreThrottledPerAccountAndAddress) {
    SignUp("victim@example.com");
    ASSERT_EQ(Form("Register.php", {{"UserName", "Ann"}, {"Password", "map-pw-123"}, {"Email", "a@b.c"}}).body,
              "New record created successfully");
    // Read from the default settings, so the test follows when the limit changes.
    const size_t perAccount = SignInThrottleSettings{}.perAccount;
    // Each of these attempts must still get the ordinary answer; the block starts only after the
    // last permitted failure.
    for (size_t i = 0; i < perAccount; ++i) {
        EXPECT_EQ(SignInError("victim@example.com", "wrong" + std::to_string(i)), "INVALID_PASSWORD");
        EXPECT_EQ(Form("Login.php", {{"UserName", "Ann"}, {"Password", "wrong"}}).body, "Wrong Username or Password");
    }
    // Used up: even the right password is refused, unchecked, until the window passes.
    EXPECT_TRUE(SignInError("victim@example.com", "password1").starts_with("TOO_MANY_ATTEMPTS_TRY_LATER"));
    // "ann " folds to the same user as "Ann", so another spelling gives no new attempts. The map
    // server answers a blocked sign-in like a wrong password.
    EXPECT_EQ(Form("Login.php", {{"UserName", "ann "}, {"Password", "map-pw-123"}}).body, "Wrong Username or Password");
    EXPECT_EQ(Form("Login.php", {{"UserName", "Ann"}, {"Password", "map-pw-123"}}).body, "Wrong Username or Password");
    // Unknown names are checked like known ones and count against the address as well.
    EXPECT_EQ(SignInError("nobody@example.com", "whatever"), "EMAIL_NOT_FOUND");
    const size_t perAddress = SignInThrottleSettings{}.perAddress;
    // A new name for each attempt keeps every account below its own limit, so only the count for
    // the shared address grows. Earlier failures are already part of it, so the results inside the
    // loop are not checked. Afterwards a name that has never failed is refused too.
    for (size_t i = 0; i < perAddress; ++i) SignInError("guess" + std::to_string(i) + "@example.com", "x");
    EXPECT_TRUE(SignInError("fresh@example.com", "x").starts_with("TOO_MANY_ATTEMPTS_TRY_LATER"));
}

// Counts the password checks behind each sign-in. If an unknown name skipped the hashing, it would
// be answered faster than a known one, and the timing would tell which names exist. The email
// service's messages differ, but the work has to be the same.
TEST_F(BackendTest, UnknownNamesCostOnePasswordCheckAtTheRealCost) {
    std::mutex mutex;
    std::vector<std::string> checked;
    onPasswordCheck = [&](const std::string& hash) {
        std::lock_guard lock(mutex);
        checked.push_back(hash);
    };
    // SetUp started the server with an empty callback, so a new one has to be built to use this
    // one.
    Restart();
    SignUp("known@example.com");
    ASSERT_EQ(Form("Register.php", {{"UserName", "Ann"}, {"Password", "map-pw-123"}, {"Email", "a@b.c"}}).body,
              "New record created successfully");
    auto login = [&](const std::string& name) {
        return Form("Login.php", {{"UserName", name}, {"Password", "wrong"}}).body;
    };
    struct Case {
        const char* name;
        std::function<std::string()> signIn;
        const char* answer;
    };
    const Case cases[] = {
        {"known email, wrong password", [&] { return SignInError("known@example.com", "wrong"); }, "INVALID_PASSWORD"},
        {"unknown email", [&] { return SignInError("nobody@example.com", "wrong"); }, "EMAIL_NOT_FOUND"},
        {"known map user, wrong password", [&] { return login("Ann"); }, "Wrong Username or Password"},
        {"unknown map user", [&] { return login("Bob"); }, "Wrong Username or Password"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The lock sits in a block of its own and is released before signIn runs. The callback
            // takes the same mutex during the request, so holding it here would leave both sides
            // waiting for each other.
            std::lock_guard lock(mutex);
            checked.clear();
        }
        EXPECT_EQ(c.signIn(), c.answer);
        std::lock_guard lock(mutex);
        // Stops the test if there was no check, since the next statement reads the first entry.
        // There, 0 means that the hash is well formed and was made with the cost set in Restart.
        ASSERT_EQ(checked.size(), 1u);
        // A hash at the configured cost: an empty or malformed stand-in would be refused without any work.
        EXPECT_EQ(crypto_pwhash_str_needs_rehash(checked[0].c_str(), 1, 8192), 0) << checked[0];
    }
}

// The throttle is given the time with each call, so the 60-second window is tested without
// sleeping. Three failures block ann even from an address she has not used, while bob stays free
// there. At 61 seconds the failures no longer count. Five failures under five different names then
// block the address for zed, who has not failed at all.
TEST(SignInThrottleTest, FailuresCountWithinTheWindowOnly) {
    SignInThrottle throttle({3, 5, std::chrono::seconds(60), 100});
    auto t0 = SignInThrottle::Clock::now();
    for (int i = 0; i < 3; ++i) throttle.Failed("ann", "10.0.0.1", t0);
    EXPECT_TRUE(throttle.Blocked("ann", "10.0.0.2", t0));
    EXPECT_FALSE(throttle.Blocked("bob", "10.0.0.2", t0));
    EXPECT_FALSE(throttle.Blocked("ann", "10.0.0.2", t0 + std::chrono::seconds(61)));
    for (int i = 0; i < 5; ++i) throttle.Failed("user" + std::to_string(i), "10.0.0.9", t0);
    EXPECT_TRUE(throttle.Blocked("zed", "10.0.0.9", t0));
}

TEST_F(BackendTest, ExpiredAndSurplusRefreshTokensArePruned) {
    BackendStore store((folder / "tokens.sqlite").string());
    // Issued at 100 and expiring at 200: it has an owner at 150 but none at 200, so the expiry
    // moment itself is already too late.
    store.AddRefreshToken("old", "u1", 100, 200);
    EXPECT_EQ(store.RefreshTokenOwner("old", 150), "u1");
    EXPECT_EQ(store.RefreshTokenOwner("old", 200), std::nullopt);
    // Adding a token at time 300 also clears out those that have expired, so only the new one is
    // counted.
    store.AddRefreshToken("new", "u2", 300, 400);
    EXPECT_EQ(store.RefreshTokenCount(), 1u) << "the expired token is gone";
    // The expiry rises with i, so t0 runs out first and is among those dropped, while t99 stays.
    // The limit applies per account: the token of u2 remains, which is the 1 added to the expected
    // count.
    for (int i = 0; i < 100; ++i) store.AddRefreshToken("t" + std::to_string(i), "u3", 300, 1000 + i);
    EXPECT_EQ(store.RefreshTokenCount(), 1 + BackendStore::kMaxRefreshTokensPerAccount);
    EXPECT_EQ(store.RefreshTokenOwner("t99", 300), "u3");
    EXPECT_EQ(store.RefreshTokenOwner("t0", 300), std::nullopt);
}

TEST(BackendStartTest, OtherAddressesNeedACertificate) {
    Debug::SetConsoleFallback(false);
    BackendConfig config;
    // Listens on every interface, which is refused without a certificate.
    config.host = "0.0.0.0";
    Backend open(config);
    EXPECT_FALSE(open.Start());
    // Certificate files that cannot be read must make Start fail too, rather than let it go on
    // without encryption.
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
        // The inner block ends the server's life before its folder is removed.
        auto embedded = StartEmbedded(folder.string());
        ASSERT_TRUE(embedded);
        EXPECT_TRUE(embedded->BaseUrl().starts_with("http://127.0.0.1:"));
        EXPECT_TRUE(std::filesystem::exists(folder / "backend.sqlite"));
        struct stat st {};
        ASSERT_EQ(stat(folder.c_str(), &st), 0);
        // The mask drops the file-type bits and leaves the permissions. The folder must be open to
        // its owner alone, and the database files readable and writable by the owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        for (const char* file : {"backend.sqlite", "backend.sqlite-wal"}) {
            // SQLite's -wal file need not exist at this moment, so a file's permissions are
            // checked only if it is found.
            if (stat((folder / file).c_str(), &st) == 0) EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace isles::backend
