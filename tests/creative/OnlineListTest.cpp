// The online list's entries: rating figures, ordering by score, looks and stars.
#include "CreativeScene.h"
#include "creative/MapBtnSc.h"

#include <gtest/gtest.h>

namespace isles::testing {
namespace {

// Appends one element to each parallel list per map, so a single index describes the same map in
// all of them. A push left out of one list would shift the data of every later map.
void List(CreativeManager& m, const std::vector<std::tuple<std::string, int, int, int>>& maps) {
    m.GeneralRefresh();
    for (const auto& [name, type, likes, dislikes] : maps) {
        m.DownloadedMapNames.push_back(name + "Bob");
        m.DownloadedMapActualNames.push_back(name);
        m.DownloadedMapUserNames.push_back("Bob");
        m.TheGameTypes.push_back(type);
        m.TheLikes.push_back(likes);
        m.TheDisLikes.push_back(dislikes);
        // The total is derived from the two counts, so Top with 3 likes and 1 dislike gets 4.
        m.TotalRatings.push_back(likes + dislikes);
        m.TheMapIds.push_back(0);
    }
}

// Reads the order from the entries' layout positions, since the vector itself keeps list order.
// Negating y makes the highest entry sort first; two rows at the same y would fall back to
// comparing names.
std::vector<std::string> ShownOrder(CreativeManager& m) {
    std::vector<std::pair<float, std::string>> rows;
    for (const auto& e : m.SpawnedDownloadBtns)
        rows.emplace_back(-e->gameObject().GetComponent<RectTransform>()->anchoredPosition.y, e->MapNameText());
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> out;
    for (auto& [y, name] : rows) out.push_back(name);
    return out;
}

TEST(OnlineList, EntriesShowTheirRatingAndAreOrderedByScore) {
    CreativeScene s;
    List(*s.man, {{"Low", 2, 0, 2}, {"Top", 0, 3, 1}, {"TieA", 3, 1, 0}, {"TieB", 1, 1, 0}});
    s.Press("OpenDownloadMaps");
    s.man->NewGetDownloadedMaps();  // builds the entries
    s.man->NewGetDownloadedMaps();  // orders them
    ASSERT_EQ(s.man->SpawnedDownloadBtns.size(), 4u);
    MapBtnSc& top = *s.man->SpawnedDownloadBtns[1];
    // Top has 3 likes and 1 dislike: (3 - 1) / 4 = 0.5. Low has only 2 dislikes, which gives -1,
    // yet its score is 0 and not negative.
    EXPECT_FLOAT_EQ(top.AverageRating, 0.5f);
    EXPECT_FLOAT_EQ(top.TheScore, 2.5f);
    EXPECT_FLOAT_EQ(s.man->SpawnedDownloadBtns[0]->AverageRating, -1);
    EXPECT_FLOAT_EQ(s.man->SpawnedDownloadBtns[0]->TheScore, 0);
    EXPECT_EQ(ShownOrder(*s.man), (std::vector<std::string>{"Top", "TieB", "TieA", "Low"})) << "equal scores: the later entry higher";
    EXPECT_EQ(s.man->SpawnedDownloadBtns[2]->MapType->text, "FREE PLAY");
    EXPECT_TRUE(s.man->SpawnedDownloadBtns[2]->ZombieEffect->activeSelf());
    for (const auto& star : top.TheStars) EXPECT_FALSE(star->activeSelf()) << "a challenge never run has no stars";

    // The ratings change: the order follows.
    s.man->TheLikes[0] = 9;
    // Low now has 9 likes. One call is enough here because the entries already exist and only need
    // placing again.
    s.man->NewGetDownloadedMaps();
    EXPECT_EQ(ShownOrder(*s.man).front(), "Low");
}

TEST(OnlineList, AnEmptyListShowsItsIndicator) {
    CreativeScene s;
    s.Press("OpenDownloadMaps");
    s.world.Seconds(1.5f);
    EXPECT_TRUE(CreativeScene::Shown(s.man->DownloadedMapLoad));
    EXPECT_TRUE(s.man->SpawnedDownloadBtns.empty());
}

TEST(OnlineList, MapsNamedLikeStoredKeysCannotBeListedOrRun) {
    CreativeScene s;
    // Besides names shaped like keys, a comma or a colon is refused; "Loop" below has the same
    // letters without a separator and passes.
    for (const char* name : {"TotalMoney", "12Bought", "Card1CollectedVehicle3", "Quality", "Lo,op", "Lo:op"})
        EXPECT_FALSE(s.man->AcceptsOnlineMap(name, "Bob")) << name;
    EXPECT_TRUE(s.man->AcceptsOnlineMap("Loop", "Bob"));
    // Setting the field directly bypasses AcceptsOnlineMap, so MapNumber has to refuse the name by
    // itself.
    s.man->LoadedMap = "TotalMoney";
    EXPECT_EQ(s.man->MapNumber(), 0);
    EXPECT_FALSE(s.prefs.HasFloat("TotalMoney")) << "the key is neither read nor written";
}

}  // namespace
}  // namespace isles::testing
