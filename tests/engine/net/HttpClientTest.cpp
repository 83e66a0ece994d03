/*
 * Exercises the HTTP client against a real server on loopback, and the URL rules that decide which
 * addresses it may contact. The fixture runs the server on its own thread, while the client makes
 * progress only when the test thread polls, which Await does. The policy tests need no server,
 * because a refused address fails before any traffic.
 */
#include "engine/core/Debug.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Poll.h"
#include "engine/net/UrlPolicy.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

namespace isles::net {
namespace {

// Returns the reference it was given. When the argument is a temporary, the result must be copied
// or used within the same statement, as the callers do; binding it to a reference would leave it
// dangling.
template <typename T> const Task<T>& Await(const Task<T>& task) {
    EXPECT_TRUE(PollUntil([&] { return task.IsDone(); }, std::chrono::seconds(10)));
    return task;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetConsoleFallback(false);
        server.Get("/cookie/set", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "session=abc123; Path=/; HttpOnly");
            res.set_content("set", "text/plain");
        });
        server.Get("/cookie/get", [](const httplib::Request& req, httplib::Response& res) {
            // Sends back the Cookie header, so a test sees exactly what the client sent.
            res.set_content(req.get_header_value("Cookie"), "text/plain");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Waits up to 300 * 10 ms = 3 s in short naps, so that it notices stopping soon and
            // does not hold up TearDown.
            for (int i = 0; i < 300 && !stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.status = 201;
            res.set_header("X-Method", req.method);
            // Puts the content type before the body, so one comparison covers both.
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        server.Put("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + "|" + req.body, "text/plain");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        server.set_keep_alive_max_count(1);  // no idle connection delays stop()
        // Binding comes before the thread starts, so the port is already known to Url and
        // connections can queue.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // Set before stop(), or a /slow handler still at work would delay the join until its full
        // wait is over.
        stopping = true;
        server.stop();
        thread.join();
        Debug::SetConsoleFallback(true);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    httplib::Server server;
    std::thread thread;
    // Atomic because the test thread sets it while a handler on the server's side reads it.
    std::atomic<bool> stopping{false};
    int port = 0;
};

TEST_F(HttpClientTest, PostsFormsAndJsonAndReadsStatusAndHeaders) {
    HttpClient client;
    auto form = Await(client.PostForm(Url("/echo"), {{"b", "2 3"}, {"a", "x&y=z"}, {"é", ""}}));
    ASSERT_TRUE(form.Succeeded()) << form.Error().message;
    EXPECT_EQ(form.Value().status, 201);
    // Fields keep the order they were given in, not sorted. A space becomes %20, & becomes %26, =
    // becomes %3D, and é becomes its two UTF-8 bytes, C3 and A9. An empty value still keeps its
    // equals sign.
    EXPECT_EQ(form.Value().body, "application/x-www-form-urlencoded|b=2%203&a=x%26y%3Dz&%C3%A9=");
    // The server sent X-Method, so the lookup must ignore case.
    EXPECT_EQ(form.Value().Header("x-method"), "POST");

    auto json = Await(client.SendJson("PUT", Url("/echo"), R"({"k":1})"));
    ASSERT_TRUE(json.Succeeded());
    EXPECT_EQ(json.Value().body, R"(PUT|{"k":1})");
}

TEST_F(HttpClientTest, EachClientKeepsItsOwnCookies) {
    HttpClient first, second;
    ASSERT_TRUE(Await(first.Get(Url("/cookie/set"))).Succeeded());
    // Only the name and value go back to the server; Path and HttpOnly are instructions to the
    // client.
    EXPECT_EQ(Await(first.Get(Url("/cookie/get"))).Value().body, "session=abc123");
    EXPECT_EQ(Await(second.Get(Url("/cookie/get"))).Value().body, "");
    first.ClearCookies();
    EXPECT_EQ(Await(first.Get(Url("/cookie/get"))).Value().body, "");
}

TEST_F(HttpClientTest, TimeoutsAndTransportErrorsFailTheTask) {
    HttpClient client;
    HttpRequest slow;
    slow.url = Url("/slow");
    // Far below the 3 s that /slow may take, so the timeout comes first.
    slow.timeout = std::chrono::milliseconds(100);
    auto timedOut = Await(client.Send(slow));
    ASSERT_TRUE(timedOut.Failed());
    EXPECT_NE(timedOut.Error().message.find("timed out"), std::string::npos) << timedOut.Error().message;

    auto refused = Await(client.Get("http://127.0.0.1:1/nothing"));
    EXPECT_TRUE(refused.Failed());

    // The last option limits the size of an answer: 1000 bytes against the 5000 that /big sends.
    HttpClient small(HttpClient::Options{{}, std::chrono::seconds(5), 1000});
    auto tooBig = Await(small.Get(Url("/big")));
    EXPECT_TRUE(tooBig.Failed());
    EXPECT_EQ(tooBig.Error().message, "answer too large");
}

TEST_F(HttpClientTest, DroppingOrCancellingStopsTheTransferWithoutCallbacks) {
    HttpClient client;
    int calls = 0;
    {
        // The handle needs a name: a discarded return value would be destroyed at once and end the
        // transfer before the check below.
        auto dropped = client.Send(HttpRequest{"GET", Url("/slow"), {}, {}, {}}, [&](const HttpTask&) { ++calls; });
        Poll();
        EXPECT_EQ(HttpClient::ActiveCount(), 1u);
    }
    EXPECT_EQ(HttpClient::ActiveCount(), 0u);
    auto cancelled = client.Send(HttpRequest{"GET", Url("/slow"), {}, {}, {}}, [&](const HttpTask&) { ++calls; });
    Poll();
    cancelled.Cancel();
    EXPECT_EQ(HttpClient::ActiveCount(), 0u);
    EXPECT_TRUE(cancelled.Cancelled());
    int done = 0;
    // A normal request after the two stopped ones shows that the client still works. Awaiting it
    // also keeps polling, which gives a wrongly kept callback the chance to run before calls is
    // checked.
    auto fine = client.Send(HttpRequest{"GET", Url("/cookie/get"), {}, {}, {}}, [&](const HttpTask& t) { done += t.Succeeded(); });
    Await(fine);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(calls, 0);
}

TEST(UrlPolicyTest, PlainHttpOnlyToThisMachine) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.com/x", true},       {"http://127.0.0.1:8080/a", true},
        {"http://127.9.8.7/", true},           {"http://localhost:1/", true},
        {"http://[::1]:80/", true},            {"http://example.com/", false},
        {"http://10.0.0.1/", false},           {"http://127.0.0.1.example.com/", false},
        {"http://localhost.example.com/", false}, {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},         {"not a url", false},
    };
    for (const Case& c : cases) EXPECT_EQ(!UrlPolicy::Check(c.url).has_value(), c.allowed) << c.url;
    // User, password and query are dropped, while host, port and path stay, so the text can still
    // tell which request it was.
    EXPECT_EQ(UrlPolicy::Redact("https://user:pw@h.example:8443/p/q.json?auth=SECRET&k=1"), "https://h.example:8443/p/q.json");
}

TEST(HttpClientPolicyTest, RefusedAddressesFailWithoutTraffic) {
    Debug::SetConsoleFallback(false);
    HttpClient client;
    auto task = client.Get("http://example.com/Login.php");
    EXPECT_TRUE(task.Failed());  // at once, before any poll
    EXPECT_EQ(HttpClient::ActiveCount(), 0u);
    Debug::SetConsoleFallback(true);
}

}  // namespace
}  // namespace isles::net
