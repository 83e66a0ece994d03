/*
 * Generates the game's world from its fixed seed and checks the layout data by itself, without a
 * scene or physics. Most cases read one shared layout from GameWorld; those that need another seed
 * or size generate their own. CrossesFootprint and OutsideRoads measure course legs and parked
 * vehicles against the buildings and the paving, and the first is itself tested on segments with
 * known answers. The numbering rules are tried on valid data and on copies with one fault each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "world/gen/LayoutHash.h"
#include "world/gen/NumberingRules.h"
#include "world/gen/RoadRouter.h"
#include "world/gen/WorldGenerator.h"

namespace isles {
namespace {

// One generated world shared by the cases that only read it.
const WorldLayout& GameWorld() {
    // Made on the first call and kept for the rest of the run. It is const because a change by one
    // case would reach all the others.
    static const WorldLayout layout = WorldGenerator::Generate(WorldGenerator::kGameSeed);
    return layout;
}

float Ground(const WorldLayout& w, Vector3 p) { return w.ground.Sample(p.x, p.z); }

TEST(WorldGenerator, SameSeedSameWorldAndOtherSeedDiffers) {
    uint64_t first = LayoutHash::Of(GameWorld());
    // The world is generated again here, as comparing the shared layout with itself would prove
    // nothing.
    EXPECT_EQ(first, LayoutHash::Of(WorldGenerator::Generate(WorldGenerator::kGameSeed)));
    EXPECT_NE(first, LayoutHash::Of(WorldGenerator::Generate(WorldGenerator::kGameSeed + 1)));
}

TEST(WorldGenerator, IslandsRiseFromASeaAtZeroWithTheLargestAboutTwoKilometresAcross) {
    const WorldLayout& w = GameWorld();
    ASSERT_GE(w.islands.size(), 4u);
    // Walk east-west through the main island's centre and measure the land.
    const IslandSite& main = w.islands[0];
    // Each side moves out in steps of 5 while the next sample is still above the sea at 0, so each
    // shore is found to within 5 units. The centre is a flat vector: its y is the world's z.
    float west = main.center.x, east = main.center.x;
    while (w.ground.Sample(west - 5, main.center.y) > 0) west -= 5;
    while (w.ground.Sample(east + 5, main.center.y) > 0) east += 5;
    EXPECT_GT(east - west, 1700.f);
    EXPECT_LT(east - west, 2400.f);
    // The edge of the map is open sea.
    Vector2 o = w.ground.origin();
    // The ground's origin stands for the map's edge; no other border point is sampled.
    EXPECT_LT(w.ground.Sample(o.x, o.y), -10.f);
    for (const IslandSite& island : w.islands) {
        EXPECT_GT(island.peakHeight, 20.f) << island.name;
        ASSERT_FALSE(island.spawnSpots.empty()) << island.name;
        for (Vector3 s : island.spawnSpots) {
            EXPECT_GT(Ground(w, s), 0.5f) << island.name;
            // A spot below the ground would start the player buried.
            EXPECT_GE(s.y, Ground(w, s)) << island.name;
        }
    }
}

TEST(WorldGenerator, GroundHasEverySurfaceAndLavaOnlyInTheCrater) {
    const WorldLayout& w = GameWorld();
    // One counter for each surface, indexed by its number; none may stay at zero.
    int counts[5] = {};
    for (Surface s : w.ground.surfaces()) ++counts[static_cast<int>(s)];
    for (int c : counts) EXPECT_GT(c, 0);
    EXPECT_EQ(w.ground.SurfaceAt(w.lava.center.x, w.lava.center.z), Surface::Lava);
    EXPECT_EQ(w.ground.SurfaceAt(w.playerStart.position.x, w.playerStart.position.z), Surface::Grass);
    // Beaches: the coast of every island is sand.
    for (const IslandSite& island : w.islands) {
        // The walk ends with the shore between x and x + 5, so the sample at x - 5 lies 5 to 10
        // units inland.
        float x = island.center.x;
        while (w.ground.Sample(x + 5, island.center.y) > 0) x += 5;
        EXPECT_EQ(w.ground.SurfaceAt(x - 5, island.center.y), Surface::Sand) << island.name;
    }
}

TEST(WorldGenerator, WaypointLoopsAreClosedOnRoadsAndPavementsBesideThem) {
    const WorldLayout& w = GameWorld();
    RoadRouter router(w.roads);
    int traffic = 0, pedestrian = 0;
    for (const WaypointLoop& loop : w.loops) {
        ASSERT_GE(loop.points.size(), 4u) << loop.name;
        for (size_t i = 0; i < loop.points.size(); ++i) {
            // The remainder joins the last point to the first, so the closing leg is checked too:
            // with 4 points, leg 3 runs from point 3 to point 0.
            Vector3 a = loop.points[i], b = loop.points[(i + 1) % loop.points.size()];
            Vector3 mid = (a + b) * 0.5f;
            // Measured at the middle of the leg, since a leg that cuts a corner strays there even
            // when both its ends are well placed. Traffic must stay within 0.5 of the road, while
            // walkers keep more than 5.5 but less than 10 away.
            float d = router.DistanceToRoad(mid);
            if (loop.use == RouteUse::Pedestrian)
                EXPECT_TRUE(d > 5.5f && d < 10.f) << loop.name << " leg " << i << " is " << d << " m from a road";
            else
                EXPECT_LT(d, 0.5f) << loop.name << " leg " << i;
        }
        traffic += loop.use == RouteUse::Traffic;
        pedestrian += loop.use == RouteUse::Pedestrian;
    }
    EXPECT_GE(traffic, 2);
    EXPECT_GE(pedestrian, 4);
    for (const SpawnArea& area : w.spawnAreas) {
        // The cast turns a negative index into a huge one, so this one comparison guards both ends
        // before the index is used.
        ASSERT_LT(static_cast<size_t>(area.loop), w.loops.size());
        EXPECT_EQ(area.position, w.loops[area.loop].points[area.startIndex]);
    }
}

// Every leg of every course can be travelled by its vehicle kind: along the road graph, over
// water deep enough for a boat, or through air clear of the ground.
TEST(WorldGenerator, ChallengeCheckpointsAreReachableInOrder) {
    const WorldLayout& w = GameWorld();
    ASSERT_GE(w.courses.size(), 10u);
    RoadRouter router(w.roads);
    // Counts the courses of each medium, so that the check at the end can demand at least two of
    // each.
    int media[3] = {};
    for (const Course& c : w.courses) {
        ++media[static_cast<int>(c.medium)];
        // Each leg starts where the last one ended, and leg 0 starts at the course's start.
        Vector3 prev = c.start.position;
        for (size_t i = 0; i < c.checkpoints.size(); ++i) {
            Vector3 next = c.checkpoints[i].position;
            if (c.medium == CourseMedium::Road) {
                EXPECT_LT(router.DistanceToRoad(next), 3.f) << c.name << " checkpoint " << i;
                // A checkpoint near a road is not enough: the road graph must also connect it to
                // the one before.
                EXPECT_FALSE(router.ShortestPath(router.NearestNode(prev), router.NearestNode(next)).empty())
                    << c.name << " checkpoint " << i;
            } else {
                float len = Vector3::Distance(prev, next);
                // Samples the leg every 4 units from its beginning: a leg of 10 is tested at 0, 4
                // and 8. Water must be more than 1 deep at each sample. Air legs need more than 10
                // of clearance from the second leg on, which leaves out the climb from the start.
                for (float t = 0; t <= len; t += 4) {
                    Vector3 p = Vector3::Lerp(prev, next, t / len);
                    if (c.medium == CourseMedium::Water)
                        ASSERT_LT(Ground(w, p), -1.f) << c.name << " leg " << i << " runs aground";
                    else if (i > 0)
                        ASSERT_GT(p.y - Ground(w, p), 10.f) << c.name << " leg " << i << " hits the ground";
                }
                if (c.medium == CourseMedium::Water) EXPECT_FLOAT_EQ(next.y, 0.f);
            }
            prev = next;
        }
    }
    for (int m : media) EXPECT_GE(m, 2);
}

// Whether the segment a-b in x-z passes within `margin` of a building's footprint.
bool CrossesFootprint(Vector3 a, Vector3 b, const Building& house, float margin) {
    // Turning both ends back by the building's yaw lines its walls up with the axes, so a plain
    // box test is enough. Heights play no part.
    const Quaternion toLocal = Quaternion::Euler(0, -house.yaw, 0);
    const Vector3 la = toLocal * (a - house.position), lb = toLocal * (b - house.position);
    // The margin widens the box on all sides and keeps its corners square, so at a corner it
    // reaches about 1.4 times the margin.
    const float hx = house.size.x * 0.5f + margin, hz = house.size.z * 0.5f + margin;
    // Clip the segment against the slabs |x| <= hx and |z| <= hz.
    float t0 = 0, t1 = 1;
    // After each axis, t0 to t1 is the part of the segment inside the slabs tested so far. Going
    // from -20 to 20 through a half width of 6 enters at 14/40 = 0.35 and leaves at 26/40 = 0.65.
    for (auto [from, to, half] : {std::tuple{la.x, lb.x, hx}, std::tuple{la.z, lb.z, hz}}) {
        const float d = to - from;
        // With no movement along this axis the division below is impossible: the segment is either
        // outside the slab all the way or within it throughout. A segment of length zero takes
        // this branch on both axes, which makes the function a test for a single point.
        if (std::fabs(d) < 1e-6f) {
            if (std::fabs(from) > half) return false;
            continue;
        }
        float enter = (-half - from) / d, exit = (half - from) / d;
        // A segment running towards the negative side meets the far face first, so the two are put
        // in order.
        if (enter > exit) std::swap(enter, exit);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, exit);
        // Nothing is left when the segment leaves one slab before it enters the other.
        if (t0 > t1) return false;
    }
    return true;
}

TEST(WorldGenerator, RoadCourseLegsFollowTheRoadsAndCrossNoBuilding) {
    const WorldLayout& w = GameWorld();
    // A car is about two metres wide: half of it on each side of the leg.
    constexpr float kHalfCar = 1;
    int legs = 0;
    for (const Course& c : w.courses) {
        if (c.medium != CourseMedium::Road) continue;
        Vector3 prev = c.start.position;
        for (size_t i = 0; i < c.checkpoints.size(); ++i) {
            const Vector3 next = c.checkpoints[i].position;
            // The legs are counted so that the check at the end fails if hardly any were tested.
            ++legs;
            for (const Building& house : w.buildings)
                EXPECT_FALSE(CrossesFootprint(prev, next, house, kHalfCar))
                    << c.name << " leg " << i << " from (" << prev.x << ", " << prev.z << ") to (" << next.x << ", " << next.z
                    << ") crosses the building at (" << house.position.x << ", " << house.position.z << ")";
            prev = next;
        }
    }
    EXPECT_GT(legs, 30);
}

// How far p lies from the paving's edge, negative inside: the least over the road graph's edges.
float OutsideRoads(const RoadGraph& g, Vector3 p) {
    // Starts larger than any real distance; a graph without edges returns it unchanged, as far
    // outside.
    float least = 1e30f;
    for (size_t e = 0; e < g.edges.size(); ++e) {
        const Vector3 a = g.nodes[g.edges[e].first], b = g.nodes[g.edges[e].second];
        const Vector2 ab{b.x - a.x, b.z - a.z}, ap{p.x - a.x, p.z - a.z};
        const float len2 = ab.x * ab.x + ab.y * ab.y;
        // The nearest point on the edge, as a fraction of its length. The clamp makes a point
        // beyond an end measure to that end, and an edge of length zero uses its first node
        // instead of dividing by zero.
        const float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.f, 1.f) : 0.f;
        // Half the width turns the distance from the centre line into one from the paving's edge:
        // 3 away on a road 8 wide gives 3 - 4 = -1, inside. Taking the least lets any one road
        // cover the point, as at a junction.
        least = std::min(least, Vector2::Distance({a.x + ab.x * t, a.z + ab.y * t}, {p.x, p.z}) - g.widths[e] * 0.5f);
    }
    return least;
}

TEST(WorldGenerator, RoadCourseLegsStayOnThePavingAndParkedVehiclesLeaveTheStartsClear) {
    const WorldLayout& w = GameWorld();
    for (const Course& c : w.courses) {
        if (c.medium != CourseMedium::Road) continue;
        EXPECT_LE(c.checkpoints.size(), 20u) << c.name;
        Vector3 prev = c.start.position;
        for (size_t i = 0; i < c.checkpoints.size(); ++i) {
            const Vector3 next = c.checkpoints[i].position;
            const float length = Vector3::Distance(prev, next);
            // Sampled every 5 units, because two checkpoints on the paving can still have a
            // straight line between them that cuts across a bend.
            for (float d = 0; d <= length; d += 5) {
                const Vector3 p = Vector3::Lerp(prev, next, d / length);
                EXPECT_LE(OutsideRoads(w.roads, p), 0.f) << c.name << " leg " << i << " leaves the road at (" << p.x << ", " << p.z << ")";
            }
            prev = next;
        }
        // All vehicles are compared with this start, whatever course or kind they belong to.
        for (const VehiclePlacement& v : w.vehicles)
            EXPECT_GT(Vector3::Distance(v.pose.position, c.start.position), 4.f)
                << VehicleCatalog::Get(v.model).name << " is parked on the start of " << c.name;
    }
}

TEST(WorldGenerator, FootprintCheckSeesCrossingsAndNearMisses) {
    Building house;
    house.position = {0, 0, 0};
    house.size = {10, 8, 6};
    // The turned footprint reaches 3 along x and 5 along z, or 4 and 6 with the margin of 1. A
    // line at z = 4.5 therefore crosses and one at x = 4.5 misses; without the turn the two
    // answers would swap. The last case points at the centre but stops short of the building.
    house.yaw = 90;  // the long side runs along z
    struct Case {
        Vector3 a, b;
        bool crosses;
    };
    for (const Case& k : {Case{{-20, 0, 0}, {20, 0, 0}, true}, Case{{-20, 0, 4.5f}, {20, 0, 4.5f}, true},
                          Case{{-20, 0, 6.5f}, {20, 0, 6.5f}, false}, Case{{4.5f, 0, -20}, {4.5f, 0, 20}, false},
                          Case{{-20, 0, -20}, {20, 0, 20}, true}, Case{{10, 0, 10}, {20, 0, 20}, false}})
        EXPECT_EQ(CrossesFootprint(k.a, k.b, house, 1), k.crosses) << k.a.x << "," << k.a.z << " to " << k.b.x << "," << k.b.z;
}

TEST(WorldGenerator, KeepsTheNumberingRules) {
    // Comparing with an empty list, not just asking whether it is empty, prints the complaints
    // when the check fails.
    EXPECT_EQ(NumberingRules::CheckCatalog(VehicleCatalog::All()), std::vector<std::string>{});
    EXPECT_EQ(NumberingRules::CheckCourses(GameWorld().courses), std::vector<std::string>{});
    for (const Course& c : GameWorld().courses) {
        // The three times rise from first to last, and the first reward is larger than the third.
        EXPECT_LT(c.times[0], c.times[1]) << c.name;
        EXPECT_LT(c.times[1], c.times[2]) << c.name;
        EXPECT_GT(c.rewards[0], c.rewards[2]) << c.name;
    }
}

TEST(WorldGenerator, NumberingRulesCatchEveryKindOfClash) {
    VehicleSpec good = VehicleCatalog::Get(VehicleModel::Sedan);
    // Each case spoils one thing in a valid pair of specs. The lambdas capture nothing, so they
    // fit a plain function pointer.
    struct Case {
        const char* what;
        void (*spoil)(std::vector<VehicleSpec>&);
    } cases[] = {
        {"one digit", [](std::vector<VehicleSpec>& s) { s[0].number = 9; }},
        {"three digits", [](std::vector<VehicleSpec>& s) { s[0].number = 100; }},
        {"twice", [](std::vector<VehicleSpec>& s) { s[1].number = s[0].number; }},
        {"ten slots", [](std::vector<VehicleSpec>& s) { s[0].slotOptions.assign(10, 2); }},
        {"eleven options", [](std::vector<VehicleSpec>& s) { s[0].slotOptions = {11}; }},
    };
    for (const Case& c : cases) {
        std::vector<VehicleSpec> specs{good, good};
        // The two copies need different numbers to start out valid, and the raised one must still
        // have two digits. Since the pair passes first, the single complaint afterwards comes from
        // the spoiling.
        specs[1].number = good.number + 1;
        EXPECT_TRUE(NumberingRules::CheckCatalog(specs).empty());
        c.spoil(specs);
        EXPECT_EQ(NumberingRules::CheckCatalog(specs).size(), 1u) << c.what;
    }
    Course bad = GameWorld().courses.front();
    Course same = bad;
    // Equal times break the rising order in one course, and 100 has too many digits in the other.
    // The new number also keeps the two copies from sharing one, so exactly two complaints are
    // due.
    bad.times[1] = bad.times[2];
    same.number = 100;
    EXPECT_EQ(NumberingRules::CheckCourses({bad, same}).size(), 2u);
}

TEST(WorldGenerator, PlacesEveryGameVehicleOnLandOrWater) {
    const WorldLayout& w = GameWorld();
    // Any number of copies will do, but each model must be placed at least once.
    for (VehicleModel m : VehicleCatalog::GameModels()) {
        bool found = false;
        for (const VehiclePlacement& v : w.vehicles) found |= v.model == m;
        EXPECT_TRUE(found) << VehicleCatalog::Get(m).name;
    }
    for (const VehiclePlacement& v : w.vehicles) {
        VehicleKind kind = VehicleCatalog::Get(v.model).kind;
        const std::string& name = VehicleCatalog::Get(v.model).name;
        if (kind == VehicleKind::Boat || kind == VehicleKind::Seaplane) {
            // Boats and seaplanes sit at sea level with the bed more than 0.5 below; the rest
            // stand on land above 1, within 0.6 of the ground's height.
            EXPECT_FLOAT_EQ(v.pose.position.y, 0.f) << name;
            EXPECT_LT(Ground(w, v.pose.position), -0.5f) << name;
        } else {
            EXPECT_GT(Ground(w, v.pose.position), 1.f) << name;
            EXPECT_NEAR(v.pose.position.y, Ground(w, v.pose.position), 0.6f) << name;
        }
        // A vehicle parked inside a building is pushed down through the ground when it wakes.
        for (const Building& house : w.buildings)
            EXPECT_FALSE(CrossesFootprint(v.pose.position, v.pose.position, house, 1)) << name << " stands in the building at ("
                                                                                      << house.position.x << ", " << house.position.z << ")";
    }
    EXPECT_EQ(w.cardSets.size(), 3u);
    for (const CardSet& s : w.cardSets) EXPECT_EQ(s.cards.size(), 3u);
    EXPECT_GE(w.repairShops.size(), 4u);
    EXPECT_GE(w.piers.size(), 2u);
    EXPECT_GE(w.helipads.size(), 2u);
    EXPECT_GT(w.lava.radius, 10.f);
}

TEST(WorldGenerator, LargerSizeFactorsAddObjectsFarFromTheStart) {
    const WorldLayout& base = GameWorld();
    WorldLayout big = WorldGenerator::Generate(WorldGenerator::kGameSeed, 4);
    // Scenery is stored in groups, so the items are added up; the number of groups would not show
    // the growth.
    auto scenery = [](const WorldLayout& w) {
        size_t n = 0;
        for (const SceneryGroup& g : w.scenery) n += g.items.size();
        return n;
    };
    // The small allowance covers counts that fall just short of four times the base: 10 vehicles
    // must become at least 38.
    EXPECT_GE(big.vehicles.size(), base.vehicles.size() * 4 - 2);
    EXPECT_GE(big.coinGroups.size(), base.coinGroups.size() * 4 - 2);
    EXPECT_GE(big.props.size(), base.props.size() * 4 - 2);
    EXPECT_GE(scenery(big), scenery(base) * 4 - 20);
    Vector3 start = big.playerStart.position;
    for (const VehiclePlacement& v : big.vehicles)
        if (v.extra) EXPECT_GT(Vector3::Distance(v.pose.position, start), 900.f);
    // Coin groups have no extra flag in this check: those past the base world's count are taken as
    // the added ones.
    for (size_t i = base.coinGroups.size(); i < big.coinGroups.size(); ++i)
        EXPECT_GT(Vector3::Distance(big.coinGroups[i].center, start), 900.f);
    size_t extraProps = 0;
    for (const PropPlacement& p : big.props) {
        if (!p.extra) continue;
        ++extraProps;
        // They start asleep, so they must stand where they could rest.
        EXPECT_LE(big.ground.SlopeDegrees(p.pose.position.x, p.pose.position.z), 10.f);
        EXPECT_GT(Vector3::Distance(p.pose.position, start), 900.f);
    }
    // The flagged props must account for the whole growth, or added ones without the flag would
    // have escaped the checks above.
    EXPECT_EQ(extraProps, big.props.size() - base.props.size());
}

}  // namespace
}  // namespace isles
