#include "OnlineFixture.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/SecretStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace isles::testing {
namespace {

class SecretStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("isles-secret-" + std::to_string(getpid()) + "-" +
                                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string KeyPath(const char* name = "secret.key") const { return (folder / name).string(); }
    std::filesystem::path folder;
};

TEST_F(SecretStoreTest, RoundTripsUnderAnOwnerOnlyKey) {
    SecretStore store(KeyPath());
    auto sealed = store.Protect("hunter2-password");
    ASSERT_TRUE(sealed);
    EXPECT_EQ(sealed->find("hunter2"), std::string::npos);
    EXPECT_NE(*store.Protect("hunter2-password"), *sealed);  // a fresh nonce each time

    struct stat info {};
    ASSERT_EQ(stat(KeyPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A later run reads the same key from the file.
    EXPECT_EQ(SecretStore(KeyPath()).Reveal(*sealed), "hunter2-password");
}

TEST_F(SecretStoreTest, RefusesForeignOrAlteredTexts) {
    SecretStore store(KeyPath());
    auto sealed = *store.Protect("hunter2-password");
    EXPECT_FALSE(SecretStore(KeyPath("other.key")).Reveal(sealed));
    std::string altered = sealed;
    altered[altered.size() / 2] = altered[altered.size() / 2] == 'A' ? 'B' : 'A';
    for (const std::string& bad : {altered, sealed.substr(0, 10), std::string("hunter2-password"), std::string("sb1:")})
        EXPECT_FALSE(store.Reveal(bad)) << bad;
}

TEST_F(SecretStoreTest, DamagedKeyFileIsNotReplaced) {
    ASSERT_TRUE(FileIO::WriteFileAtomically(KeyPath(), "short", 0644));
    Debug::SetConsoleFallback(false);
    SecretStore store(KeyPath());
    EXPECT_FALSE(store.Protect("x"));
    EXPECT_EQ(*FileIO::ReadFile(KeyPath()), "short");  // secrets sealed under it are not thrown away
    Debug::SetConsoleFallback(true);
}

class SecretsInLogTest : public OnlineFixture {};

TEST_F(SecretsInLogTest, AFullSignInNeverLogsThePassword) {
    SKIP_WITHOUT_BACKEND();
    const std::string password = "Pa55-w0rd-that-must-not-leak";
    ScopedLogCapture log;
    const std::string email = UniqueEmail("leak");
    ASSERT_TRUE(Await(auth->Register(email, password)).Succeeded());
    ASSERT_TRUE(Await(auth->SetDisplayName("Leak")).Succeeded());
    auth->SignOut();
    EXPECT_TRUE(Await(auth->SignIn(email, password + "x")).Failed());
    auto signIn = Await(auth->SignIn(email, password));
    ASSERT_TRUE(signIn.Succeeded());
    ASSERT_TRUE(Await(db->SetString("users/" + signIn.Value().uid + "/username", "Leak")).Succeeded());
    ASSERT_TRUE(Await(auth->RefreshToken()).Succeeded());
    // The network layer logs a failed request with its address: tokens in queries must not show either.
    OnlineSettings dead = OnlineSettings::ForBackend("http://127.0.0.1:1");
    RestAuthService offline(dead);
    EXPECT_TRUE(Await(offline.SignIn(email, password)).Failed());
    RestDatabase offlineDb(dead, *auth);
    EXPECT_TRUE(Await(offlineDb.Get("users")).Failed());

    EXPECT_GT(log.sink().Lines().size(), 0u);
    for (const std::string& secret : {password, signIn.Value().idToken, signIn.Value().refreshToken})
        EXPECT_EQ(log.Count(secret), 0) << "a secret reached the log";
}

}  // namespace
}  // namespace isles::testing
