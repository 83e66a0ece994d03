/*
 * Runs one set of tests against the memory store and the SQLite store, so the two stay
 * interchangeable behind PrefsStore. The bool parameter picks the store in SetUp, and the tests
 * then use only the interface. Covered are defaults, separate types, unusual keys, extreme values,
 * deletion and visiting order.
 */
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"

#include "PrefsTestFolder.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace isles {
namespace {

// Every behaviour of the interface, run on both stores.
class PrefsStoreTest : public PrefsTestFolder, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // The base goes first because it creates the folder and sets path_, which Open needs.
        PrefsTestFolder::SetUp();
        if (GetParam()) {
            store_ = SqlitePrefsStore::Open(path_);
        } else {
            store_ = std::make_unique<MemoryPrefsStore>();
        }
    }
    void TearDown() override {
        // The store is closed before the base deletes the folder its file lives in.
        store_.reset();
        PrefsTestFolder::TearDown();
    }
    std::unique_ptr<PrefsStore> store_;
};

TEST_P(PrefsStoreTest, UnsetKeysReadZeroOrTheGivenDefault) {
    PrefsStore& s = *store_;
    EXPECT_EQ(s.GetInt("TotalMoney"), 0);
    EXPECT_EQ(s.GetFloat("Begin1"), 0.0f);
    EXPECT_EQ(s.GetString("ActiveUser"), "");
    EXPECT_EQ(s.GetInt("Quality", 3), 3);
    EXPECT_EQ(s.GetFloat("MusicVolume", 0.3f), 0.3f);
    EXPECT_EQ(s.GetString("ActiveUser", "Guest"), "Guest");
    // Reading with a default must not store that default.
    EXPECT_FALSE(s.HasInt("TotalMoney") || s.HasFloat("TotalMoney") || s.HasString("TotalMoney"));

    // A stored zero is a value, not a missing key.
    s.SetInt("Quality", 0);
    EXPECT_TRUE(s.HasInt("Quality"));
    EXPECT_EQ(s.GetInt("Quality", 3), 0);
}

TEST_P(PrefsStoreTest, TheThreeTypesAreIndependentMaps) {
    PrefsStore& s = *store_;
    // One key holds three values at once; changing the int below must leave the float and the
    // string alone.
    s.SetInt("1Bought", 1);
    s.SetFloat("1Bought", 2.5f);
    s.SetString("1Bought", "yes");
    EXPECT_EQ(s.GetInt("1Bought"), 1);
    EXPECT_EQ(s.GetFloat("1Bought"), 2.5f);
    EXPECT_EQ(s.GetString("1Bought"), "yes");
    s.SetInt("1Bought", 7);
    EXPECT_EQ(s.GetInt("1Bought", 9), 7);
    EXPECT_EQ(s.GetFloat("1Bought"), 2.5f);
    EXPECT_EQ(s.GetString("1Bought"), "yes");
    s.SetFloat("OnlyFloat", 1);
    EXPECT_TRUE(s.HasFloat("OnlyFloat"));
    EXPECT_FALSE(s.HasInt("OnlyFloat"));
    EXPECT_FALSE(s.HasString("OnlyFloat"));
}

TEST_P(PrefsStoreTest, AnyKeyTextIsItsOwnKey) {
    // Keys that would go wrong if pasted into SQL, folded to one case, trimmed or treated as
    // wildcards. The empty key and a 2000 character key are valid too.
    const std::vector<std::string> keys = {
        "",           "with space", "quote'\"quote", "'; DROP TABLE ints; --", "x\"); DELETE FROM strings; --",
        "Ünïcødé 日本語 🚗", "Case", "case", "112Bought", "1 12Bought", "%_*?", std::string(2000, 'k'),
    };
    PrefsStore& s = *store_;
    for (size_t i = 0; i < keys.size(); ++i) {
        // The offset keeps every expected value away from 0, which an unset key would return.
        s.SetInt(keys[i], static_cast<int>(i) + 100);
        s.SetString(keys[i], "v" + keys[i]);
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(s.GetInt(keys[i]), static_cast<int>(i) + 100) << keys[i];
        EXPECT_EQ(s.GetString(keys[i]), "v" + keys[i]) << keys[i];
    }
    int visited = 0;
    s.ForEach([&](PrefType, const std::string&, const PrefValue&) { ++visited; });
    // Twelve keys in two types make 24 entries; fewer would mean that two keys had merged.
    EXPECT_EQ(visited, static_cast<int>(2 * keys.size()));
}

TEST_P(PrefsStoreTest, ExtremeValuesAreKeptExactly) {
    PrefsStore& s = *store_;
    s.SetInt("min", std::numeric_limits<int>::min());
    s.SetInt("max", std::numeric_limits<int>::max());
    // The smallest positive float vanishes if a store rounds it or passes it through short decimal
    // text. One third likewise needs all its bits kept.
    s.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    s.SetFloat("third", 1.0f / 3.0f);
    s.SetFloat("inf", -std::numeric_limits<float>::infinity());
    s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    s.SetString("long", std::string(100000, 'z') + "\xF0\x9F\x9A\x97");
    EXPECT_EQ(s.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(s.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(s.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(s.GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(s.GetFloat("inf"), -std::numeric_limits<float>::infinity());
    // NaN equals nothing, itself included, hence isnan. The default of 1 tells a stored NaN from
    // an absent value, a real risk because SQLite turns a NaN into NULL.
    EXPECT_TRUE(std::isnan(s.GetFloat("nan", 1)));
    // The size is in bytes: 100000 letters plus one character of four UTF-8 bytes.
    EXPECT_EQ(s.GetString("long").size(), 100004u);
}

TEST_P(PrefsStoreTest, DeleteAllEmptiesEveryTypeAndTheStoreStaysUsable) {
    PrefsStore& s = *store_;
    s.SetInt("TotalMoney", 500);
    s.SetFloat("Begin1", 1);
    s.SetString("Email", "a@b.c");
    s.DeleteAll();
    EXPECT_FALSE(s.HasInt("TotalMoney") || s.HasFloat("Begin1") || s.HasString("Email"));
    EXPECT_EQ(s.GetFloat("Begin1"), 0.0f);
    s.SetInt("TotalMoney", 5);
    EXPECT_EQ(s.GetInt("TotalMoney"), 5);
}

TEST_P(PrefsStoreTest, ForEachVisitsIntsThenFloatsThenStringsInKeyOrder) {
    PrefsStore& s = *store_;
    // Insertion runs against the expected order in both type and key, so a store that merely
    // replays insertion order fails.
    s.SetString("a", "text");
    s.SetFloat("b", 0.5f);
    s.SetInt("z", 2);
    s.SetInt("y", 1);
    std::vector<std::string> seen;
    s.ForEach([&](PrefType type, const std::string& key, const PrefValue& value) {
        switch (type) {
            // std::get throws if the value's alternative does not match the reported type, so this
            // also checks that the two agree.
            case PrefType::Int: seen.push_back("int " + key + "=" + std::to_string(std::get<int>(value))); break;
            case PrefType::Float: seen.push_back("float " + key + "=" + std::to_string(std::get<float>(value))); break;
            case PrefType::String: seen.push_back("string " + key + "=" + std::get<std::string>(value)); break;
        }
    });
    // std::to_string prints six decimals, so 0.5f reads 0.500000.
    EXPECT_EQ(seen, (std::vector<std::string>{"int y=1", "int z=2", "float b=0.500000", "string a=text"}));
}

// The lambda turns the parameter into the test name's suffix, so a failure names the store.
INSTANTIATE_TEST_SUITE_P(Stores, PrefsStoreTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

}  // namespace
}  // namespace isles
