/*
 * Pins down the exact text that the number formatters produce and the exact texts that the parsers
 * accept. Tables pair a value with its text, so rounding, grouping, signs and special values are
 * compared character by character. The parser tests also check that a refused text leaves the
 * output variable as it was. The later tests join both directions: G7 text is parsed back to the
 * same float, and the results must not change under a locale with a decimal comma.
 */
#include "engine/core/Format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace isles {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct TextCase {
    double value;
    const char* text;
};

TEST(FormatTest, N0RoundsHalfToEvenAndGroups) {
    const TextCase cases[] = {
        {0, "0"}, {2.5, "2"}, {3.5, "4"}, {0.5, "0"}, {1.5, "2"}, {-1234.5, "-1,234"}, {-0.4, "0"},
        {999, "999"}, {999.5, "1,000"}, {1000, "1,000"}, {-1000, "-1,000"}, {1234567.49, "1,234,567"},
        {100000, "100,000"}, {1e15, "1,000,000,000,000,000"}, {kNaN, "NaN"}, {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format::N0(c.value), c.text) << c.value;
}

TEST(FormatTest, N0OfIntegersGroupsEveryThreeDigits) {
    EXPECT_EQ(Format::N0(0LL), "0");
    EXPECT_EQ(Format::N0(12LL), "12");
    EXPECT_EQ(Format::N0(-123LL), "-123");
    EXPECT_EQ(Format::N0(1234LL), "1,234");
    EXPECT_EQ(Format::N0(-1234567LL), "-1,234,567");
    // The lowest value has no positive counterpart in long long, so an implementation that simply
    // negates it before grouping would overflow.
    EXPECT_EQ(Format::N0(std::numeric_limits<long long>::min()), "-9,223,372,036,854,775,808");
    EXPECT_EQ(Format::N0(std::numeric_limits<long long>::max()), "9,223,372,036,854,775,807");
}

// 0.125 and 0.375 are exact in binary and so are true ties, giving 0.12 and 0.38. 2.675 is stored
// slightly below its written value, so it is no tie and goes down to 2.67. In 999.995 the carry
// crosses the decimal point and adds a group.
TEST(FormatTest, N2KeepsTwoDecimalsWithTiesToEvenOnTheExactValue) {
    const TextCase cases[] = {
        {1234.5, "1,234.50"}, {0, "0.00"}, {0.125, "0.12"}, {0.375, "0.38"},
        {1.005, "1.00"},  // the double just below 1.005
        {-0.001, "0.00"}, {-1234567.891, "-1,234,567.89"}, {2.675, "2.67"}, {999.995, "1,000.00"},
        {12.3, "12.30"}, {kNaN, "NaN"}, {-kInf, "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format::N2(c.value), c.text) << c.value;
}

// Seven significant digits without trailing zeros. The exponent form starts at 1E+07 on the large
// side and 1E-05 on the small side: 1234567 and 0.0001 stay plain. Exponents have a sign and at
// least two digits, and negative zero is written as 0.
TEST(FormatTest, G7WritesTheGeneralForm) {
    struct FloatCase {
        float value;
        const char* text;
    };
    const FloatCase cases[] = {
        {3, "3"}, {12.5f, "12.5"}, {-40.25f, "-40.25"}, {0.0001f, "0.0001"}, {1e-05f, "1E-05"},
        {1.5e7f, "1.5E+07"}, {1234567, "1234567"}, {12345678, "1.234568E+07"}, {0.1f, "0.1"},
        {-0.0f, "0"}, {0.0f, "0"}, {3.14159265f, "3.141593"}, {1e-45f, "1.401298E-45"},
        {std::numeric_limits<float>::max(), "3.402823E+38"}, {-2.5e-6f, "-2.5E-06"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"}, {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format::G7(c.value), c.text) << c.text;
    EXPECT_EQ(Format::G7(0.1), "0.1");
    EXPECT_EQ(Format::G7(123456789.0), "1.234568E+08");
    // This value and the next lie outside float's range, so a double must not be narrowed to float
    // on the way.
    EXPECT_EQ(Format::G7(1e100), "1E+100");
    EXPECT_EQ(Format::G7(-1e-300), "-1E-300");
}

// The whole text must be a number: spaces, commas, hex and trailing letters are refused. NaN and
// Infinity count in just that spelling, and NaN takes no sign. 1e50 is too large for a float and
// 1e-50 too small, and both are refused rather than turned into infinity or zero.
TEST(FormatTest, ParseFloatAcceptsOnlyTheWrittenForms) {
    struct ParseCase {
        const char* text;
        bool ok;
        float value;
    };
    const ParseCase cases[] = {
        {"3", true, 3}, {"+3", true, 3}, {"-40.25", true, -40.25f}, {"1E-05", true, 1e-05f},
        {"1e-05", true, 1e-05f}, {"1.5E+07", true, 1.5e7f}, {".5", true, 0.5f}, {"5.", true, 5},
        {"-0", true, -0.0f}, {"Infinity", true, std::numeric_limits<float>::infinity()},
        {"-Infinity", true, -std::numeric_limits<float>::infinity()}, {"+Infinity", true, std::numeric_limits<float>::infinity()},
        {"", false, 0}, {"+", false, 0}, {"-", false, 0}, {"+-1", false, 0}, {"++1", false, 0},
        {" 1", false, 0}, {"1 ", false, 0}, {"1x", false, 0}, {"1,5", false, 0}, {"0x10", false, 0},
        {"1e", false, 0}, {"inf", false, 0}, {"nan", false, 0}, {"-NaN", false, 0}, {"Inf", false, 0},
        {"1e50", false, 0}, {"1e-50", false, 0}, {"E5", false, 0},
    };
    for (const auto& c : cases) {
        // A marker that no accepted case yields, so a write during a failed parse shows up.
        float out = 77;
        EXPECT_EQ(Format::ParseFloat(c.text, out), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(out, c.value) << c.text;
            // -0 and 0 compare equal, so the sign needs its own check.
            EXPECT_EQ(std::signbit(out), std::signbit(c.value)) << c.text;
        } else {
            EXPECT_EQ(out, 77) << c.text;
        }
    }
    // NaN is unequal to itself and cannot go through the table's equality check.
    float nan = 0;
    ASSERT_TRUE(Format::ParseFloat("NaN", nan));
    EXPECT_TRUE(std::isnan(nan));
}

TEST(FormatTest, ParseDoubleAndParseIntRefuseWhatTheyCannotHold) {
    double d = 1;
    EXPECT_TRUE(Format::ParseDouble("1e50", d));
    EXPECT_EQ(d, 1e50);
    EXPECT_TRUE(Format::ParseDouble("+34.5", d));
    EXPECT_EQ(d, 34.5);
    EXPECT_FALSE(Format::ParseDouble("1e999", d));
    EXPECT_FALSE(Format::ParseDouble("1.0.0", d));
    // Still the value from the last success: neither the overflow nor the malformed text wrote to
    // d.
    EXPECT_EQ(d, 34.5);

    int i = 5;
    EXPECT_TRUE(Format::ParseInt("+2147483647", i));
    EXPECT_EQ(i, 2147483647);
    EXPECT_TRUE(Format::ParseInt("-2147483648", i));
    // The literal is long long because 2147483648 does not fit an int, even with a minus in front.
    EXPECT_EQ(i, -2147483648LL);
    for (const char* bad : {"2147483648", "-2147483649", "", "+", "1.0", "1e3", " 7", "7 ", "+-7", "0x7"}) {
        EXPECT_FALSE(Format::ParseInt(bad, i)) << '"' << bad << '"';
    }
    EXPECT_EQ(i, -2147483648LL);
}

// Map files store floats as G7 text; any float that came from a decimal of up to 7 significant
// digits must come back bit for bit.
TEST(FormatTest, G7RoundTripsThroughParseFloat) {
    uint32_t x = 12345;
    // A small generator with a fixed start, so a failure comes back on the next run. Unsigned
    // arithmetic wraps at 32 bits by definition.
    auto next = [&x] { return x = x * 1664525u + 1013904223u; };
    for (int n = 0; n < 20000; ++n) {
        // 1 to 9999999: at most seven digits and never zero.
        long mantissa = static_cast<long>(next() % 9999999u) + 1;
        // -40 to 29. The extremes, 1E-40 and 9999999E29, still fit a float, the first as a
        // subnormal, so the parse below has to succeed.
        int exponent = static_cast<int>(next() % 70) - 40;
        std::string decimal = (next() & 1 ? "-" : "") + std::to_string(mantissa) + "E" + std::to_string(exponent);
        float f = 0;
        ASSERT_TRUE(Format::ParseFloat(decimal, f)) << decimal;
        float back = 0;
        // Seven digits do not identify every float, but they do here. The source decimal has at
        // most seven digits itself, so the nearest seven-digit text is at least as close to f as
        // that decimal, which already rounded to f.
        std::string text = Format::G7(f);
        ASSERT_TRUE(Format::ParseFloat(text, back)) << text;
        ASSERT_EQ(back, f) << decimal << " -> " << text;
    }
    // Hand-picked values, including the subnormal 6.5e-41.
    for (float f : {0.1f, -40.25f, 1e-05f, 1.5e7f, 1234567.0f, 6.5e-41f, 0.333333f, 65535.5f}) {
        float back = 0;
        ASSERT_TRUE(Format::ParseFloat(Format::G7(f), back));
        EXPECT_EQ(back, f) << Format::G7(f);
    }
}

// A device set to a language with "," as decimal point must still read and write "." texts.
TEST(FormatTest, TextsIgnoreTheProcessLocale) {
    const char* chosen = nullptr;
    // setlocale returns null and changes nothing when a name is not installed, so the loop stops
    // at the first one that works.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    }
    if (!chosen) GTEST_SKIP() << "no locale with a decimal comma is installed (run locale-gen de_DE.UTF-8)";
    // Without a decimal comma in force, the checks below would prove nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    EXPECT_EQ(Format::G7(-40.25f), "-40.25");
    EXPECT_EQ(Format::G7(1.5e7f), "1.5E+07");
    EXPECT_EQ(Format::N2(1234.5), "1,234.50");
    EXPECT_EQ(Format::N0(1234567.0), "1,234,567");
    float f = 0;
    EXPECT_TRUE(Format::ParseFloat("12.5", f));
    EXPECT_EQ(f, 12.5f);
    EXPECT_FALSE(Format::ParseFloat("12,5", f));
    double d = 0;
    EXPECT_TRUE(Format::ParseDouble("0.001", d));
    EXPECT_EQ(d, 0.001);
    // The locale belongs to the whole process, so later tests need the start-up setting back.
    std::setlocale(LC_ALL, "C");
}

// Inner spaces stay, and a text of nothing but white space becomes empty.
TEST(FormatTest, TrimDropsWhiteSpaceAtTheEndsOnly) {
    EXPECT_EQ(Format::Trim(" \t key = a b \r\n"), "key = a b");
    EXPECT_EQ(Format::Trim("word"), "word");
    EXPECT_EQ(Format::Trim(" \t\n "), "");
    EXPECT_EQ(Format::Trim(""), "");
}

}  // namespace
}  // namespace isles
