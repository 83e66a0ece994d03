/*
 * Checks the seeded random generator for repeatability, fixed output and range limits. The
 * generator is one shared state that InitState resets, so each test seeds it before drawing.
 * Integer ranges leave out their upper bound, while float ranges may reach both ends.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace isles {
namespace {

// Mixes the three kinds of draw, since they advance the same state. Integers below 1000 convert to
// float exactly, so whole sequences can be compared.
std::vector<float> Draws(uint32_t seed) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        out.push_back(Random::Value());
        out.push_back(Random::Range(-5.0f, 5.0f));
    }
    return out;
}

TEST(RandomTest, SameSeedRepeatsTheSequence) {
    EXPECT_EQ(Draws(42), Draws(42));
    EXPECT_NE(Draws(42), Draws(43));
}

// Pins the generator so a change of algorithm (which would change every seeded world) is noticed.
TEST(RandomTest, SequenceIsFixedAcrossBuilds) {
    Random::InitState(7);
    std::vector<int> got;
    for (int i = 0; i < 6; ++i) got.push_back(Random::Range(0, 1000000));
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1000000), got[0]);
    EXPECT_EQ(got, (std::vector<int>{465047, 302492, 530922, 196712, 196892, 405979}));
}

TEST(RandomTest, IntegerRangeExcludesTheUpperBound) {
    Random::InitState(1);
    std::set<int> seen;
    // With five possible values, 2000 draws make a missing one practically impossible.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    for (int i = 0; i < 100; ++i) {
        // The width of this range does not fit an int, so it must be computed in a wider or
        // unsigned type.
        int v = Random::Range(-2147483647 - 1, 2147483647);
        ASSERT_LT(v, 2147483647);
    }
}

// The first argument comes back when there is nothing to choose from, and also from the one-value
// range 9 to 10.
TEST(RandomTest, EmptyOrReversedIntegerRangeGivesTheLowerBound) {
    Random::InitState(3);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 4), 5);
    EXPECT_EQ(Random::Range(-1, -10), -1);
    EXPECT_EQ(Random::Range(9, 10), 9);
}

TEST(RandomTest, FloatDrawsStayWithinBothBounds) {
    Random::InitState(5);
    // Start at the opposite ends so that the first draw replaces them.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        float r = Random::Range(100.0f, 10000.0f);
        ASSERT_GE(r, 100.0f);
        ASSERT_LE(r, 10000.0f);
        // Unlike integers, reversed float bounds still span the interval between them.
        float reversed = Random::Range(1.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 1.0f);
    }
    // About 20 of the 20000 draws should fall below 0.001, and as many above 0.999.
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
}  // namespace isles
