#include "online/LikesString.h"

#include <gtest/gtest.h>

namespace isles::testing {
namespace {

TEST(LikesString, CountsEveryEntryClampedToTheButtonsRange) {
    struct Case {
        const char* likes;
        const char* key;
        RatingTotal want;
    };
    const Case cases[] = {
        {"LoopAnn:1,LoopAnn:1,", "LoopAnn", {2, 0, 2}},       // rated twice
        {"LoopAnn:0,", "LoopAnn", {0, 0, 1}},                  // a rating that adds no like
        {"LoopAnn:-1,LoopAnn:-7,", "LoopAnn", {0, 2, 2}},      // any negative is one dislike
        {"LoopAnn:999999,", "LoopAnn", {1, 0, 1}},             // self-written ratings cannot buy the list
        {"LoopAnn:x,LoopAnn:,LoopAnn,", "LoopAnn", {0, 0, 0}}, // not an integer: skipped
        {"LoopBob:1000:XAnn:1,", "LoopBob", {0, 0, 0}},        // a smuggled entry is dropped whole
    };
    for (const Case& c : cases) {
        RatingTotals totals;
        LikesString::Count(c.likes, totals);
        RatingTotal got = totals.count(c.key) ? totals.find(c.key)->second : RatingTotal{};
        EXPECT_EQ(got.likes, c.want.likes) << c.likes;
        EXPECT_EQ(got.dislikes, c.want.dislikes) << c.likes;
        EXPECT_EQ(got.ratings, c.want.ratings) << c.likes;
    }
}

TEST(LikesString, EntriesAndUnsafeNames) {
    EXPECT_EQ(LikesString::Entry("LoopAnn", 1), "LoopAnn:1,");
    EXPECT_EQ(LikesString::Entry("LoopAnn", -5), "LoopAnn:-1,");
    EXPECT_FALSE(LikesString::IsSafeKeyPart("Loop,Bob"));
    EXPECT_FALSE(LikesString::IsSafeKeyPart("Loop:1"));
    EXPECT_TRUE(LikesString::IsSafeKeyPart("Loop"));
}

}  // namespace
}  // namespace isles::testing
