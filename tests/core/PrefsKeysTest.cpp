/*
 * Pins the exact text of the saved-data keys and the rule for names that could be mistaken for
 * one.
 */
#include <gtest/gtest.h>

#include "common/PrefsKeys.h"

namespace isles {
namespace {

// Values already saved are found by these strings, so a changed pattern would lose them. Map names
// drop their whitespace, wide and non-breaking spaces included, except in MapRated.
TEST(PrefsKeys, PatternsConcatenateWithoutSeparators) {
    using namespace PrefsKeys;
    const std::pair<std::string, std::string> cases[] = {
        {VehicleBought(12), "12Bought"},
        {VehicleCards(7), "7Cards"},
        {CardCollected(1, 12), "Card1CollectedVehicle12"},
        {PimpBought(12, 3, 4), "1234Bought"},
        {PimpStartBought(3, 0), "030Bought"},
        {PimpFitted(12, 3), "123"},
        {ChallengeCompleted(5), "5Challenge"},
        {ChallengeStar(12, 0), "12ChallengeDone0"},
        {CreativeMapNumber(" My\tBig Map\n"), "MyBigMap"},
        {CreativeMapNumber("Ann\u3000Map\u00a0Two"), "AnnMapTwo"},
        {MapRated("My Big Map"), "My Big Map"},
    };
    for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

// Matching is case-sensitive, and a numbered pattern needs its digits: Card1 collides, Card and
// Cardigan do not.
TEST(PrefsKeys, NamesThatWouldCollideWithKeys) {
    const std::pair<const char*, bool> cases[] = {
        {"TotalMoney", true}, {"Quality", true},  {"12Bought", true},  {"7Cards", true},
        {"Card1", true},      {"Card", false},    {"Cards", false},    {"Cardigan", false},
        {"My Map", false},    {"totalmoney", false}, {"", false},
    };
    for (const auto& [name, collides] : cases) EXPECT_EQ(PrefsKeys::CollidesWithKeys(name), collides) << name;
}

}  // namespace
}  // namespace isles
