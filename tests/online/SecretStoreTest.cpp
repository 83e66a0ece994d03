// Runs against a real secret service: scripts/with-secret-service.sh starts one on a private
// session bus and sets ISLES_SECRET_SERVICE=required, so a missing service fails the run there;
// under a plain ctest run without a bus these cases skip.
#include "engine/core/Debug.h"
#include "engine/platform/SecretStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace isles::testing {
namespace {

class SecretStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetConsoleFallback(false);
        const char* need = std::getenv("ISLES_SECRET_SERVICE");
        if (!store.Available()) {
            if (need && std::string(need) == "required") FAIL() << "no secret service answered on the session bus";
            GTEST_SKIP() << "no secret service on this session bus";
        }
    }
    void TearDown() override {
        store.Erase("ann@example.com");
        store.Erase("bob@example.com");
        Debug::SetConsoleFallback(true);
    }
    SecretStore store{"isles-test-" + std::to_string(getpid())};
};

TEST_F(SecretStoreTest, KeepsOnePasswordPerAccountUntilErased) {
    ASSERT_TRUE(store.Save("ann@example.com", "first-pass"));
    ASSERT_TRUE(store.Save("ann@example.com", "second-pass"));
    ASSERT_TRUE(store.Save("bob@example.com", "bobs-pass"));
    EXPECT_EQ(store.Load("ann@example.com"), "second-pass");
    EXPECT_EQ(store.Load("bob@example.com"), "bobs-pass");
    // Another application's items are not this one's.
    EXPECT_EQ(SecretStore("isles-other-" + std::to_string(getpid())).Load("ann@example.com"), std::nullopt);

    EXPECT_TRUE(store.Erase("ann@example.com"));
    EXPECT_EQ(store.Load("ann@example.com"), std::nullopt);
    EXPECT_EQ(store.Load("bob@example.com"), "bobs-pass");
}

TEST(SecretStoreWithoutService, SavesNothingAndSaysSo) {
    // With no session bus at all nothing can be saved, and nothing falls back to a file.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string saved = bus ? bus : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/isles-bus", 1);
    Debug::SetConsoleFallback(false);
    SecretStore none("isles-none");
    EXPECT_FALSE(none.Available());
    EXPECT_FALSE(none.Save("ann@example.com", "pw"));
    EXPECT_EQ(none.Load("ann@example.com"), std::nullopt);
    Debug::SetConsoleFallback(true);
    if (bus) setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
}  // namespace isles::testing
