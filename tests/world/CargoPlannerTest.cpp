// The cargo points of the generated world leave every job a next point.
#include <gtest/gtest.h>

#include "world/gen/CargoPlanner.h"
#include "world/gen/WorldGenerator.h"

namespace isles {
namespace {

// Expects at least `least` points, with each pair 500 to 10000 apart in a straight line. The inner
// loop starts at i + 1, so a pair is measured once and a point never against itself. The size
// check matters because a list of one has no pairs and would pass the rest.
void ExpectApart(const std::vector<Pose>& list, const char* name, size_t least) {
    EXPECT_GE(list.size(), least) << name;
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j) {
            const float d = Vector3::Distance(list[i].position, list[j].position);
            EXPECT_GE(d, 500) << name << " " << i << "-" << j;
            EXPECT_LE(d, 10000) << name << " " << i << "-" << j;
        }
}

TEST(CargoPlanner, EveryListHasItsPointsInTheJobsDistanceBand) {
    // Several seeds, so the plan does not hold for the game's own world only. The two factory
    // lists are checked for size and height, not for spacing.
    for (uint32_t seed : {WorldGenerator::kGameSeed, WorldGenerator::kGameSeed + 1, WorldGenerator::kGameSeed + 7}) {
        const WorldLayout w = WorldGenerator::Generate(seed);
        const CargoSites s = CargoPlanner::Plan(w);
        ExpectApart(s.lumberYards, "lumber yards", 3);
        ExpectApart(s.autoShops, "auto shops", 2);
        ExpectApart(s.coffeeShops, "coffee shops", 2);
        EXPECT_GE(s.petrolFactories.size(), 2u);
        EXPECT_GE(s.coffeeFactories.size(), 1u);
        for (const auto* list : {&s.lumberYards, &s.autoShops, &s.coffeeShops, &s.petrolFactories, &s.coffeeFactories})
            for (const Pose& p : *list) EXPECT_GT(p.position.y, 1) << "on dry road";
    }
}

}  // namespace
}  // namespace isles
