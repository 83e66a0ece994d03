// Answers of several megabytes are parsed on a worker; the polling thread only receives the result.
#include "FakeServer.h"
#include "OnlineFixture.h"
#include "online/AnswerParser.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace isles::testing {
namespace {

using nlohmann::json;

// Rows of [row, column, product] cells: about 6 MB of nested arrays.
std::string Grid() {
    // 2000 rows of 200 cells make 400,000 small arrays, so the parse has many nodes to build as
    // well as many bytes to read.
    json grid = json::array();
    for (int r = 0; r < 2000; ++r) {
        json row = json::array();
        for (int c = 0; c < 200; ++c) row.push_back(json::array({r, c, r * c}));
        grid.push_back(std::move(row));
    }
    return grid.dump();
}

// 20 000 players whose scores are a permutation of 0..19999.
std::string Players() {
    json players = json::object();
    // 7919 shares no factor with 20000, so the remainders hit each score exactly once: player 0
    // gets 0, player 1 gets 7919 and player 3 gets 23757 - 20000 = 3757.
    for (int i = 0; i < 20000; ++i) players["p" + std::to_string(i)] = {{"score", (i * 7919) % 20000}};
    return players.dump();
}

// With a charset the test server leaves the body uncompressed (its compressor is slower than the test).
void Send(httplib::Response& res, const std::string& body) { res.set_content(body, "application/json; charset=utf-8"); }

// Records each parse the observer reports. The observer runs on the parsing thread while the test
// reads on its own, so the mutex must be held for any access to parses.
class LargeAnswerTest : public ::testing::Test {
protected:
    // Where one parse ran and how much text it was given.
    struct Parse {
        std::thread::id thread;
        std::size_t bytes;
    };
    void SetUp() override {
        Debug::SetConsoleFallback(false);
        // The observer is shared by the whole process and captures this fixture, so TearDown must
        // remove it before the fixture is destroyed.
        AnswerParser::SetObserver([this](std::size_t bytes) {
            std::lock_guard lock(mutex);
            parses.push_back({std::this_thread::get_id(), bytes});
        });
    }
    void TearDown() override {
        AnswerParser::SetObserver(nullptr);
        Debug::SetConsoleFallback(true);
    }
    std::vector<Parse> TakeParses() {
        std::lock_guard lock(mutex);
        // Leaves the list empty, so each call returns just the parses since the previous one.
        return std::exchange(parses, {});
    }

    FakeServer server;
    std::mutex mutex;
    std::vector<Parse> parses;
};

TEST_F(LargeAnswerTest, ParsedOnAWorkerAndDeliveredToThePollingThread) {
    const std::string grid = Grid(), players = Players();
    // Guards the test data itself: below 4 MiB the case would no longer show how large answers
    // behave.
    ASSERT_GT(grid.size(), 4u << 20);
    server.answer = [&](httplib::Response& res) {
        // The sign-in answer is the default, and the two database paths replace it. FakeServer
        // stores lastPath before it calls answer, so the choice is made on the current request.
        std::string body = R"({"localId": "u1", "idToken": "t", "refreshToken": "r", "expiresIn": "3600",
                               "displayName": "Ann"})";
        if (server.lastPath == "/users/grid.json") body = grid;
        else if (server.lastPath == "/players.json") body = players;
        Send(res, body);
    };
    OnlineSettings settings = OnlineSettings::ForBackend(server.Base());
    RestAuthService auth(settings);
    RestDatabase db(settings, auth);
    const std::thread::id polling = std::this_thread::get_id();

    ASSERT_TRUE(Await(auth.SignIn("ann@example.com", "password1")).Succeeded());
    // Even the small sign-in answer is parsed off the polling thread. Taking its record here also
    // keeps it out of the counts below.
    auto signInParses = TakeParses();
    ASSERT_EQ(signInParses.size(), 1u);
    EXPECT_NE(signInParses[0].thread, polling);

    // A read to start, the size of text its parse should see and a check on the result. The read
    // is a function so that its request begins inside the loop.
    struct Case {
        const char* name;
        std::function<net::Task<DataSnapshot>()> read;
        std::size_t bytes;
        std::function<void(const DataSnapshot&)> check;
    };
    const Case cases[] = {
        {"nested arrays", [&] { return db.Get("users/grid"); }, grid.size(),
         [&](const DataSnapshot& s) {
             EXPECT_EQ(s.Key(), "grid");
             EXPECT_EQ(s.ToJson(), grid);
         }},
        {"ordered query", [&] { return db.GetOrderedByChild("players", "score"); }, players.size(),
         [](const DataSnapshot& s) {
             auto children = s.Children();
             ASSERT_EQ(children.size(), 20000u);
             // The server sends the players in key order, p0, p1, p10 and so on, so the client has
             // to sort them. As the scores are 0 to 19999 without gaps, child i must hold exactly
             // score i.
             for (size_t i = 0; i < children.size(); ++i)
                 ASSERT_EQ(children[i].Child("score").IntValue(), static_cast<int64_t>(i)) << children[i].Key();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto task = c.read();
        std::thread::id deliveredOn;
        // Registered before any polling, so the callback can't be missed. Until it runs,
        // deliveredOn names no thread and would fail the comparison.
        task.OnComplete([&](const net::Task<DataSnapshot>&) { deliveredOn = std::this_thread::get_id(); });
        ASSERT_TRUE(Await(task).Succeeded()) << task.Error().message;
        EXPECT_EQ(deliveredOn, polling);
        auto seen = TakeParses();
        // Exactly one parse of the whole body: a second one, perhaps on the polling thread, would
        // show up here.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].bytes, c.bytes);
        EXPECT_NE(seen[0].thread, polling);
        c.check(task.Value());
    }
}

TEST_F(LargeAnswerTest, AnAbandonedReadIsDroppedAfterItsParse) {
    const std::string grid = Grid();
    server.answer = [&](httplib::Response& res) {
        std::string body = R"({"localId": "u1", "idToken": "t", "refreshToken": "r", "expiresIn": "3600",
                               "displayName": "Ann"})";
        if (server.lastPath == "/users/grid.json") body = grid;
        Send(res, body);
    };
    OnlineSettings settings = OnlineSettings::ForBackend(server.Base());
    RestAuthService auth(settings);
    RestDatabase db(settings, auth);
    ASSERT_TRUE(Await(auth.SignIn("ann@example.com", "password1")).Succeeded());
    TakeParses();

    // The worker holds the parse until the caller has let go of the read.
    std::promise<void> release;
    // The observer copies this shared future and so keeps its own hold on the state the worker
    // waits for.
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> parsing{false};
    // Installed after the sign-in, because it blocks every parse until the release and would have
    // stalled that one too.
    AnswerParser::SetObserver([&, released](std::size_t) {
        parsing.store(true);
        released.wait();
    });
    bool delivered = false;
    {
        auto task = db.Get("users/grid");
        task.OnComplete([&](const net::Task<DataSnapshot>&) { delivered = true; });
        // Waits until the worker is inside the parse, so the task is dropped during it and not
        // before it began.
        ASSERT_TRUE(net::PollUntil([&] { return parsing.load(); }, std::chrono::seconds(10)));
    }
    // The order matters: release the worker, wait until it has finished, then poll once so that
    // any queued delivery would run. Polling earlier could find nothing yet and let the check pass
    // by luck.
    release.set_value();
    ThreadPool::Shared().WaitIdle();
    net::Poll();
    EXPECT_FALSE(delivered);
    AnswerParser::SetObserver(nullptr);
    // Shows that the same database client still delivers a full answer after an abandoned read.
    auto again = Await(db.Get("users/grid"));
    ASSERT_TRUE(again.Succeeded());
    EXPECT_EQ(again.Value().ToJson(), grid);
}

}  // namespace
}  // namespace isles::testing
