/*
 * Checks how MapFile turns a map into text and back, using strings alone, so no test here touches
 * the disk. One small set of objects goes through the writer byte for byte and then through a
 * round trip. The reader gets short, damaged and oversized texts and must report how far it came.
 * The name tests cover file names, map keys and well-formed UTF-8.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "creative/MapFile.h"

namespace isles {
namespace {

// The numbers are picked for their printed form: -0.00001 and 15000000 come out with an exponent
// (-1E-05, 1.5E+07), while 1234567 stays plain.
std::vector<MapObject> SampleObjects() {
    return {{"CheckPoint", {12.5f, 3, -40.25f}, {0, 90, 0}},
            {"Block", {0.1f, -0.00001f, 15000000}, {359.5f, 0, 270}},
            {"Coins", {1234567, 1, 2}, {0, 0, 0}}};
}

TEST(MapFile, WritesTheFormatByteForByte) {
    std::string text = MapFile::Write("Loop", "Ann", 0, 20, SampleObjects());
    EXPECT_EQ(text,
              "Loop\nAnn\n0\n20\n3\n"
              "CheckPoint,12.5,3,-40.25,0,90,0\n"
              "Block,0.1,-1E-05,1.5E+07,359.5,0,270\n"
              "Coins,1234567,1,2,0,0,0\n");
    // A new map gets three lines and no time or count, so the reader reports such a text as
    // incomplete.
    EXPECT_EQ(MapFile::WriteNew("Loop", "Ann", 2), "Loop\nAnn\n2\n");
}

TEST(MapFile, RoundTripsUnderADecimalCommaLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string that old points to.
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    std::string text = MapFile::Write("Loop", "Ann", 1, 27.5f, SampleObjects());
    MapData m = MapFile::Read(text);
    // Restored ahead of the assertions: a failing ASSERT leaves the test at once and would pass
    // the German locale on to later tests.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(text.find("27,5"), std::string::npos);
    ASSERT_TRUE(m.complete);
    EXPECT_EQ(m.name, "Loop");
    EXPECT_EQ(*m.mapType, 1);
    EXPECT_EQ(*m.challengeTime, 27.5f);
    auto objects = SampleObjects();
    ASSERT_EQ(m.objects.size(), objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(m.objects[i].nameId, objects[i].nameId);
        EXPECT_EQ(m.objects[i].position, objects[i].position);
        EXPECT_EQ(m.objects[i].eulerAngles, objects[i].eulerAngles);
    }
    // Writing the parsed map again must give the same bytes, so no value shifts when a map is
    // loaded and saved repeatedly.
    EXPECT_EQ(MapFile::Write(m.name, m.owner, *m.mapType, *m.challengeTime, m.objects), text);
}

TEST(MapFile, ReaderLoadsWhatParsesAndStops) {
    struct Case {
        const char* text;
        size_t objects;
        bool complete;
    };
    // objects counts the lines parsed before the reader stopped. A count of 3 with one object line
    // gives 1 and incomplete, while a count of -3 is complete with none. "1,5" splits into two
    // fields, which makes seven numbers where six belong.
    const Case cases[] = {
        {"", 0, false},
        {"Loop\nAnn\n0\n", 0, false},                                   // never saved
        {"Loop\nAnn\nzero\n20\n1\nBlock,0,0,0,0,0,0\n", 0, false},        // bad type line
        {"Loop\nAnn\n0\n20\n0\n", 0, true},
        {"Loop\nAnn\n0\n20\n3\nBlock,0,0,0,0,0,0\n", 1, false},           // count larger than the file
        {"Loop\nAnn\n0\n20\n2000000000\nBlock,0,0,0,0,0,0\n", 0, false},  // count over the limit
        {"Loop\nAnn\n0\n20\n2\nBlock,0,0,0,0,0,0\nBlock,1,2\n", 1, false},      // too few fields
        {"Loop\nAnn\n0\n20\n2\nBlock,0,0,0,0,0,0,7\nBlock,0,0,0,0,0,0\n", 0, false},  // too many
        {"Loop\nAnn\n0\n20\n2\nBlock,NaN,0,0,0,0,0\n", 0, false},
        {"Loop\nAnn\n0\n20\n1\nBlock,Infinity,0,0,0,0,0\n", 0, false},
        {"Loop\nAnn\n0\n20\n1\nBlock,1.5,0,0,0,0,0", 1, true},           // last line without "\n"
        {"Loop\nAnn\n0\n20\n1\nBlock,1,5,0,0,0,0,0\n", 0, false},         // a decimal comma
        {"Loop\nAnn\n0\n20\n-3\n", 0, true},
        {"Loop\nAnn\n9\n20\n0\n", 0, true},
        {"\xff\xfe\n\0\n", 0, false},
    };
    for (const auto& c : cases) {
        MapData m = MapFile::Read(c.text);
        EXPECT_EQ(m.objects.size(), c.objects) << c.text;
        EXPECT_EQ(m.complete, c.complete) << c.text;
    }
    // An unknown type still reads as complete, so callers have to ask KnownType before relying on
    // it.
    MapData odd = MapFile::Read("Loop\nAnn\n9\n20\n0\n");
    EXPECT_FALSE(odd.KnownType());
    EXPECT_EQ(odd.TypeLabel(), "");
    EXPECT_EQ(MapFile::Read("Loop\nAnn\n2\n20\n0\n").TypeLabel(), "ZOMBIE WAR");
}

TEST(MapFile, NamesAndKeys) {
    EXPECT_EQ(MapFile::FileName("Loop", "Ann"), "LoopAnnMyMap.txt");
    EXPECT_EQ(MapFile::MapKey("My Loop", "Jo Ann"), "MyLoopJoAnn");
    const std::pair<const char*, bool> names[] = {
        {"Loop", true},        {"Lo p", false},      {"Loo", false},        {"Löwe", true},
        {"环岛赛道", true},     {"abc\t", false},     {"../x", false},       {"a/bcd", false},
        {"a\\bcd", false},     {"....", false},      {"TotalMoney", false}, {"12Bought", false},
        {"Card1Map", false},   {"Cardigan", true},   {"ab\ncd", false},
    };
    for (const auto& [name, ok] : names) EXPECT_EQ(MapFile::IsValidNewMapName(name), ok) << name;
    // The explicit length of 5 keeps the NUL inside the string; a bare literal would end after
    // "ab".
    EXPECT_FALSE(MapFile::IsSafeNamePart(std::string("ab\0cd", 5)));
    EXPECT_FALSE(MapFile::IsSafeNamePart(std::string(250, 'a')));
    EXPECT_FALSE(MapFile::IsSafeNamePart("\xc3"));
    // A space is accepted here, though "Lo p" above fails as a new map name.
    EXPECT_TRUE(MapFile::IsSafeNamePart("Jo Ann"));
}

TEST(MapFile, OnlyWellFormedUtf8IsASafeName) {
    const std::pair<std::string, bool> names[] = {
        {"L\xc3\xb6we", true},              {"\xf0\x9f\x8c\xb4Isle", true},  // two and four bytes
        {"Map\xe0\x80\x80", false},          {"Map\xc0\xaf", false},           // overlong NUL and "/"
        {"Map\xf0\x80\x80\xaf", false},      {"Map\xed\xa0\x80", false},       // overlong, surrogate
        {"Map\xf4\x90\x80\x80", false},      {"Map\xc3", false},               // past U+10FFFF, cut short
    };
    for (const auto& [name, ok] : names) EXPECT_EQ(MapFile::IsSafeNamePart(name), ok) << name;
    EXPECT_FALSE(MapFile::IsSafeMapName("My Map")) << "a list entry acts on the compact name";
    EXPECT_FALSE(MapFile::IsSafeMapName("My\xe2\x80\x83Map")) << "an em space is white space too";
    EXPECT_TRUE(MapFile::IsSafeMapName("MyMap"));
}

TEST(MapFile, ACountOverTheLimitReadsNoObjectLine) {
    std::vector<MapObject> many(kMaxMapObjects, {"Block", {1, 2, 3}, {0, 0, 0}});
    MapData full = MapFile::Read(MapFile::Write("Big", "Ann", 3, 20, many));
    EXPECT_TRUE(full.complete);
    EXPECT_FALSE(full.tooManyObjects);
    EXPECT_EQ(full.objects.size(), many.size());

    // The limit is 50000, so 50001 is the first count refused. The valid Block line must stay
    // unread, and tooManyObjects tells this case apart from a file cut short.
    MapData over = MapFile::Read("Big\nAnn\n3\n20\n50001\nBlock,1,2,3,0,0,0\n");
    EXPECT_TRUE(over.tooManyObjects);
    EXPECT_FALSE(over.complete);
    EXPECT_TRUE(over.objects.empty());
    EXPECT_EQ(over.declaredCount, kMaxMapObjects + 1);
}

}  // namespace
}  // namespace isles
