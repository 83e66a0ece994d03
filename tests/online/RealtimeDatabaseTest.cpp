/*
 * Drives the database client through writes, reads, refusals and token refresh against a live test
 * backend, then checks the sort rules alone on parsed JSON. The backend cases skip when there is
 * no backend and await each call before making the next. NewUser leaves the account it creates
 * signed in, so later writes run as the newest user, whose record lies under "users/" plus its
 * uid. The ordering cases need no backend and call DatabaseOrder directly.
 */
#include "OnlineFixture.h"
#include "online/DatabaseOrder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace isles::testing {
namespace {

class RealtimeDatabaseTest : public OnlineFixture {};

TEST_F(RealtimeDatabaseTest, SetsAndReadsARecord) {
    SKIP_WITHOUT_BACKEND();
    AuthUser me = NewUser("rec");
    const std::string record = "users/" + me.uid;
    ASSERT_TRUE(Await(db->SetString(record + "/username", "Ann")).Succeeded());
    ASSERT_TRUE(Await(db->SetInt(record + "/kills", 42)).Succeeded());
    ASSERT_TRUE(Await(db->SetString(record + "/MapData", "Loop\nAnn\n0\n\n2\n")).Succeeded());
    ASSERT_TRUE(Await(db->SetInt(record + "/kills", -7)).Succeeded());  // overwrite

    auto read = Await(db->Get(record));
    ASSERT_TRUE(read.Succeeded()) << read.Error().message;
    const DataSnapshot& s = read.Value();
    EXPECT_EQ(s.Key(), me.uid);
    EXPECT_EQ(s.Child("username").ValueText(), "Ann");
    EXPECT_EQ(s.Child("kills").IntValue(), -7);
    EXPECT_EQ(s.Child("kills").ValueText(), "-7");
    // Map text is line based, so its blank lines and the final newline must come back unchanged.
    EXPECT_EQ(s.Child("MapData").ValueText(), "Loop\nAnn\n0\n\n2\n");
    EXPECT_FALSE(s.HasChild("xp"));
    // A child that is absent reads as empty text instead of failing, so only HasChild tells it
    // from a stored empty string.
    EXPECT_EQ(s.Child("xp").ValueText(), "");

    // Reading a path that holds nothing is a success with an empty snapshot; callers have to ask
    // Exists and not rely on the result's status.
    auto missing = Await(db->Get("users/" + me.uid + "/nothing"));
    ASSERT_TRUE(missing.Succeeded());
    EXPECT_FALSE(missing.Value().Exists());
}

TEST_F(RealtimeDatabaseTest, OrderedReadPutsUsersWithoutTheChildFirst) {
    SKIP_WITHOUT_BACKEND();
    // By kills this gives a (no value), e (-2), c (5), then b and d tied at 30.
    const std::vector<std::pair<std::string, std::optional<int>>> users = {
        {"d", 30}, {"a", std::nullopt}, {"c", 5}, {"b", 30}, {"e", -2}};
    std::map<std::string, std::string> nameOf;
    for (const auto& [name, kills] : users) {
        AuthUser u = NewUser(name);
        nameOf[u.uid] = name;
        ASSERT_TRUE(Await(db->SetString("users/" + u.uid + "/username", name)).Succeeded());
        if (kills) {
            ASSERT_TRUE(Await(db->SetInt("users/" + u.uid + "/kills", *kills)).Succeeded());
        }
    }
    auto read = Await(db->GetOrderedByChild("users", "kills"));
    ASSERT_TRUE(read.Succeeded()) << read.Error().message;
    std::vector<std::string> order;
    for (const DataSnapshot& child : read.Value().Children()) order.push_back(child.Child("username").ValueText());
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], "a");
    EXPECT_EQ(order[1], "e");
    EXPECT_EQ(order[2], "c");
    // Equal values are ordered by key (the user id).
    std::vector<std::string> ties;
    // The uids are made when the accounts are, so whether b or d comes first differs between runs
    // and has to be worked out here.
    for (auto& [uid, name] : nameOf)
        if (name == "b" || name == "d") ties.push_back(uid);
    std::sort(ties.begin(), ties.end(), DatabaseOrder::KeyLess);
    EXPECT_EQ(order[3], nameOf[ties[0]]);
    EXPECT_EQ(order[4], nameOf[ties[1]]);
}

TEST_F(RealtimeDatabaseTest, WritingAnotherUsersRecordIsRefused) {
    SKIP_WITHOUT_BACKEND();
    AuthUser victim = NewUser("victim");
    ASSERT_TRUE(Await(db->SetInt("users/" + victim.uid + "/kills", 3)).Succeeded());
    NewUser("intruder");
    // Three ways to be refused: another user's field, the whole users node, and a path outside
    // users.
    for (const std::string& path : {"users/" + victim.uid + "/kills", std::string("users"), std::string("scores/x")}) {
        auto write = Await(db->SetInt(path, 999));
        ASSERT_TRUE(write.Failed()) << path;
        EXPECT_EQ(write.Error().message, "Permission denied");
    }
    // Still signed in as the intruder, whose read succeeds: only the writing is restricted. The
    // value is the victim's 3, not 999.
    auto read = Await(db->Get("users/" + victim.uid + "/kills"));
    ASSERT_TRUE(read.Succeeded());
    EXPECT_EQ(read.Value().IntValue(), 3);
}

TEST_F(RealtimeDatabaseTest, PathsThatAreNotKeysAreRefusedBeforeSending) {
    SKIP_WITHOUT_BACKEND();
    AuthUser me = NewUser("keys");
    // The first two paths lie inside the user's own record, so it is the characters in the key
    // that get them refused, not a lack of permission.
    for (const std::string& bad : {"users/" + me.uid + "/a.b", "users/" + me.uid + "/$x", std::string("users/[0]")}) {
        auto write = Await(db->SetString(bad, "v"));
        EXPECT_TRUE(write.Failed()) << bad;
    }
    auth->SignOut();
    EXPECT_EQ(Await(db->Get("users")).Error().message, "not signed in");
}

class ShortTokenDatabaseTest : public OnlineFixture {
    backend::BackendConfig Config() override {
        auto config = FastConfig();
        config.tokenLifetime = std::chrono::seconds(30);  // inside the client's refresh margin
        return config;
    }
};

TEST_F(ShortTokenDatabaseTest, ATokenAboutToExpireIsRefreshedFirst) {
    SKIP_WITHOUT_BACKEND();
    AuthUser me = NewUser("late");
    auto write = Await(db->SetInt("users/" + me.uid + "/xp", 1));
    ASSERT_TRUE(write.Succeeded()) << write.Error().message;
    // The tokens in "me" are a copy taken at sign-up. A single write is enough to replace the id
    // token, while the refresh token that paid for it stays the same.
    EXPECT_NE(auth->CurrentUser()->idToken, me.idToken);
    EXPECT_EQ(auth->CurrentUser()->refreshToken, me.refreshToken);
}

TEST(DatabaseOrderTest, FollowsTheDocumentedOrder) {
    auto users = nlohmann::json::parse(R"({
        "k1": {"v": "b"}, "k2": {"v": 10}, "k3": {"v": true}, "k4": {}, "k5": {"v": false},
        "k6": {"v": {"x": 1}}, "k7": {"v": 2.5}, "k8": {"v": "a"}, "k9": {"v": 10}, "k0": {"v": null},
        "k10": {"v": -3}
    })");
    // Null or missing comes first (k0, k4), then false, true, numbers (-3, 2.5, 10), strings and
    // objects. Equal values fall back to the key, hence k0 before k4 and k2 before k9.
    std::vector<std::string> expected = {"k0", "k4", "k5", "k3", "k10", "k7", "k2", "k9", "k8", "k1", "k6"};
    EXPECT_EQ(DatabaseOrder::ByChild(users, "v"), expected);

    auto nested = nlohmann::json::parse(R"({"a": {"s": {"n": 2}}, "b": {"s": {"n": 1}}, "c": {"s": 5}})");
    // The path is followed level by level. In c, "s" is the number 5 and has no "n", so c counts
    // as missing and leads.
    EXPECT_EQ(DatabaseOrder::ByChild(nested, "s/n"), (std::vector<std::string>{"c", "b", "a"}));
}

TEST(DatabaseOrderTest, IntegerKeysComeFirstInNumericOrder) {
    // Only keys that are plain 32-bit integers sort as numbers. "01" has a leading zero and
    // "2147483648" is one above the largest such integer, so both sort as text, after 10.
    auto object = nlohmann::json::parse(R"({"10": 0, "9": 0, "-1": 0, "b": 0, "01": 0, "a": 0, "2147483648": 0})");
    EXPECT_EQ(DatabaseOrder::ByKey(object),
              (std::vector<std::string>{"-1", "9", "10", "01", "2147483648", "a", "b"}));
}

}  // namespace
}  // namespace isles::testing
