/*
 * Runs the map server client through accounts, logins and the life of a map, then checks that
 * changing a map depends on the logged-in session. Each client carries its own session, so two
 * clients stand for two users. Refusals come in two forms: account calls finish normally with
 * success false and a text, while forbidden or missing maps fail the task with an HTTP status.
 */
#include "OnlineFixture.h"
#include "online/MapServerClient.h"

namespace isles::testing {
namespace {

class MapServerClientTest : public OnlineFixture {
protected:
    // Returns a new client with no login, so a test must keep the object to keep its session.
    MapServerClient Client() { return MapServerClient(settings.mapServerUrl); }
};

TEST_F(MapServerClientTest, RegisterLoginPublishUpdateDownloadDelete) {
    SKIP_WITHOUT_BACKEND();
    MapServerClient ann = Client();
    auto reg = Await(ann.Register("Ann", "pw-ann", "ann@example.com"));
    ASSERT_TRUE(reg.Succeeded()) << reg.Error().message;
    EXPECT_TRUE(reg.Value().success);
    EXPECT_EQ(reg.Value().body, "New record created successfully");

    auto again = Await(ann.Register("Ann", "other-pw", "x@example.com"));
    ASSERT_TRUE(again.Succeeded());
    EXPECT_FALSE(again.Value().success);
    EXPECT_EQ(again.Value().body, "Username Already Taken");

    auto wrong = Await(ann.Login("Ann", "nope"));
    ASSERT_TRUE(wrong.Succeeded());
    EXPECT_FALSE(wrong.Value().success);

    auto login = Await(ann.Login("Ann", "pw-ann"));
    ASSERT_TRUE(login.Succeeded());
    EXPECT_TRUE(login.Value().success);

    // Id 0 asks for a new map, and the answer carries the id the server gave it. Passing that id
    // to a later Publish replaces the text instead of adding a map.
    auto created = Await(ann.Publish("Ann", "Loop", "Loop\nAnn\n0\n\n0\n", 0));
    ASSERT_TRUE(created.Succeeded()) << created.Error().message;
    EXPECT_TRUE(created.Value().success);
    EXPECT_EQ(created.Value().body, "Map Published:)");
    const int64_t id = created.Value().mapId;
    ASSERT_GT(id, 0);

    auto updated = Await(ann.Publish("Ann", "Loop", "Loop\nAnn\n1\n\n0\n", id));
    ASSERT_TRUE(updated.Succeeded());
    EXPECT_EQ(updated.Value().body, "Map updated successfully");
    EXPECT_TRUE(updated.Value().success);

    auto download = Await(Client().Download(id));  // anyone may download, no session needed
    ASSERT_TRUE(download.Succeeded());
    EXPECT_EQ(download.Value().body, "Loop\nAnn\n1\n\n0\n");

    auto removed = Await(ann.Delete(id));
    ASSERT_TRUE(removed.Succeeded());
    EXPECT_EQ(removed.Value().body, "Map deleted successfully");
    // The task itself fails here with 404, so the error is read and not the value.
    auto gone = Await(ann.Download(id));
    EXPECT_TRUE(gone.Failed());
    EXPECT_EQ(gone.Error().code, 404);
}

TEST_F(MapServerClientTest, OnlyTheOwnersSessionMayPublishOrDelete) {
    SKIP_WITHOUT_BACKEND();
    MapServerClient ann = Client(), eve = Client();
    ASSERT_TRUE(Await(ann.Register("Ann", "pw-ann", "a@example.com")).Succeeded());
    ASSERT_TRUE(Await(eve.Register("Eve", "pw-eve", "e@example.com")).Succeeded());

    // Registering alone opens no session, so publishing under one's own name is still refused
    // until Login.
    auto anonymous = Await(ann.Publish("Ann", "Loop", "text", 0));
    ASSERT_TRUE(anonymous.Failed());
    EXPECT_EQ(anonymous.Error().code, 403);

    ASSERT_TRUE(Await(ann.Login("Ann", "pw-ann")).Value().success);
    auto created = Await(ann.Publish("Ann", "Loop", "original", 0));
    ASSERT_TRUE(created.Succeeded());
    const int64_t id = created.Value().mapId;

    ASSERT_TRUE(Await(eve.Login("Eve", "pw-eve")).Value().success);
    EXPECT_EQ(Await(eve.Publish("Eve", "Loop", "defaced", id)).Error().code, 403);
    EXPECT_EQ(Await(eve.Publish("Ann", "Loop", "defaced", id)).Error().code, 403);  // the name is not the session
    EXPECT_EQ(Await(eve.Delete(id)).Error().code, 403);
    // A temporary client that never logged in gets the same 403 as a wrong owner.
    EXPECT_EQ(Await(MapServerClient(settings.mapServerUrl).Delete(id)).Error().code, 403);

    // Reads the map back to prove that the refused calls changed nothing, and that downloading
    // needs no ownership.
    EXPECT_EQ(Await(eve.Download(id)).Value().body, "original");
}

}  // namespace
}  // namespace isles::testing
