/*
 * Checks that the static Prefs calls reach the store last set, and a lasting memory store when
 * none is set.
 */
#include "engine/prefs/Prefs.h"

#include "engine/prefs/MemoryPrefsStore.h"

#include <gtest/gtest.h>

namespace isles {
namespace {

TEST(PrefsTest, ServesTheSetStoreOrElseAProcessWideMemoryStore) {
    Prefs::SetInt("TotalMoney", 11);
    Prefs::SetString("ActiveUser", "Guest");
    EXPECT_EQ(&Prefs::Store(), &Prefs::Store());
    EXPECT_EQ(Prefs::GetInt("TotalMoney"), 11);

    MemoryPrefsStore mine;
    Prefs::SetStore(&mine);
    EXPECT_EQ(&Prefs::Store(), &mine);
    EXPECT_EQ(Prefs::GetInt("TotalMoney", -1), -1);
    Prefs::SetInt("TotalMoney", 5);
    Prefs::SetFloat("SoundVolume", 0.5f);
    EXPECT_EQ(mine.GetInt("TotalMoney"), 5);
    EXPECT_EQ(Prefs::GetFloat("SoundVolume"), 0.5f);
    Prefs::DeleteAll();
    EXPECT_FALSE(mine.HasInt("TotalMoney"));

    // Prefs was given only the address of mine, so it is detached before mine goes out of scope.
    // The fallback store still holds its 11.
    Prefs::SetStore(nullptr);
    EXPECT_EQ(Prefs::GetInt("TotalMoney"), 11);
    EXPECT_EQ(Prefs::GetString("ActiveUser", "x"), "Guest");
    Prefs::DeleteAll();
}

}  // namespace
}  // namespace isles
