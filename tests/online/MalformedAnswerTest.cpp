// Servers that answer nonsense: every client call ends as a failed task (or a refused answer), never a crash.
#include "OnlineFixture.h"
#include "FakeServer.h"
#include "online/MapServerClient.h"

#include <httplib.h>

#include <functional>
#include <thread>

namespace isles::testing {
namespace {

void Body(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "application/json");
}

// Promises 1000 bytes, sends 3 and hangs up.
void Truncated(httplib::Response& res) {
    // The declared length of 1000 goes out in the headers, and returning false makes httplib give
    // up the body after three bytes, so the client sees the connection close early.
    res.set_content_provider(1000, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
        sink.write("{\"a", 3);
        return false;
    });
}

// Gives each test its own server, whose answer has to be set before the first request.
class MalformedAnswerTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetConsoleFallback(false); }
    void TearDown() override { Debug::SetConsoleFallback(true); }
    FakeServer server;
};

TEST_F(MalformedAnswerTest, AuthAndDatabaseCallsFail) {
    OnlineSettings settings = OnlineSettings::ForBackend(server.Base());
    struct Case {
        const char* name;
        std::function<void(httplib::Response&)> answer;
    };
    // The rows cover bad syntax, valid JSON of the wrong shape, error statuses with unusable
    // bodies and a broken connection.
    const Case cases[] = {
        {"not JSON", [](auto& r) { Body(r, 200, "<html>hello</html>"); }},
        {"empty body", [](auto& r) { Body(r, 200, ""); }},
        {"JSON without tokens", [](auto& r) { Body(r, 200, R"({"localId": 5})"); }},
        {"truncated JSON", [](auto& r) { Body(r, 200, R"({"idToken": "abc", "localId": "u)"); }},
        {"JSON array", [](auto& r) { Body(r, 200, "[1,2,3]"); }},
        {"error without a message", [](auto& r) { Body(r, 400, R"({"error": 7})"); }},
        {"server error page", [](auto& r) { Body(r, 500, "Internal Server Error"); }},
        {"connection cut mid-answer", Truncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer = c.answer;
        // A new client for each case starts with no user, so a null CurrentUser afterwards says
        // something about this answer alone.
        RestAuthService auth(settings);
        auto signIn = Await(auth.SignIn("a@example.com", "password"));
        EXPECT_TRUE(signIn.Failed());
        // Even when the server gives no usable reason, the failed task needs some text for the
        // caller to show.
        EXPECT_FALSE(signIn.Error().message.empty());
        EXPECT_EQ(auth.CurrentUser(), nullptr);
    }

    // A real sign-in answer, then nonsense for every database read.
    server.answer = [](auto& r) {
        Body(r, 200, R"({"localId": "u1", "idToken": "t", "refreshToken": "r", "expiresIn": "3600"})");
    };
    RestAuthService auth(settings);
    ASSERT_TRUE(Await(auth.SignIn("a@example.com", "password")).Succeeded());
    RestDatabase db(settings, auth);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both are well-formed JSON sent with status 200, which a database read may accept,
        // although neither is a usable sign-in answer.
        if (std::string(c.name) == "JSON without tokens" || std::string(c.name) == "JSON array") continue;  // valid data
        server.answer = c.answer;
        EXPECT_TRUE(Await(db.Get("users/u1")).Failed());
        EXPECT_TRUE(Await(db.GetOrderedByChild("users", "kills")).Failed());
    }
}

// Separates two results: the task succeeds when an answer arrives, while the success field needs
// the exact phrase. One trailing newline or a lower-case letter is enough to make it false, and
// the body is still handed over unchanged.
TEST_F(MalformedAnswerTest, MapServerSuccessNeedsTheWholeBody) {
    MapServerClient client(server.Base() + "/maps");
    struct Case {
        std::string body;
        bool success;
    };
    const Case cases[] = {
        {"Login Success", true}, {"Login Success\n", false}, {"Login Success ", false},
        {"login success", false}, {"", false}, {"Login Success\r\n", false},
    };
    for (const Case& c : cases) {
        // Capturing the case by reference is enough, as the request completes within the same pass
        // of the loop.
        server.answer = [&](auto& r) { r.set_content(c.body, "text/plain"); };
        auto login = Await(client.Login("Ann", "pw"));
        ASSERT_TRUE(login.Succeeded()) << c.body;
        EXPECT_EQ(login.Value().success, c.success) << "[" << c.body << "]";
        EXPECT_EQ(login.Value().body, c.body);
    }
    server.answer = Truncated;
    // Plain text has no syntax to break, so the cut has to be noticed from the missing bytes.
    EXPECT_TRUE(Await(client.Download(3)).Failed());
    server.answer = [](auto& r) { r.status = 502; };
    // With an empty error answer the HTTP status itself becomes the error code.
    EXPECT_EQ(Await(client.Publish("Ann", "Loop", "x", 1)).Error().code, 502);
}

TEST_F(MalformedAnswerTest, FormFieldsGoInTheGivenOrder) {
    server.answer = [](auto& r) { r.set_content("Map Published:)", "text/plain"); };
    MapServerClient client(server.Base() + "/");
    auto publish = Await(client.Publish("Ann Lee", "Loop&Co", "a=b\nc%d", 12));
    ASSERT_TRUE(publish.Succeeded());
    EXPECT_TRUE(publish.Value().success);
    // Values are percent-encoded so that their own separators can't split a field: the space
    // becomes %20 rather than a plus, & becomes %26 and the newline %0A.
    EXPECT_EQ(server.lastBody, "UserName=Ann%20Lee&MapName=Loop%26Co&MapData=a%3Db%0Ac%25d&Id=12");
    // The server still sends the publish phrase, so just the task's completion is checked here,
    // not the success field.
    ASSERT_TRUE(Await(client.Register("u", "p", "e@x.y")).Succeeded());
    EXPECT_EQ(server.lastBody, "UserName=u&Password=p&Email=e%40x.y");
}

}  // namespace
}  // namespace isles::testing
