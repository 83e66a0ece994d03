/*
 * Places things by drawing random points round the island shapes and rejecting those that fail
 * height, surface, slope or taken-ground tests. Scatter serves both the base scenery and the far
 * extras, adding to the tile groups already in the layout. PlanExtras scales the counts it finds
 * there, so coins and props have to be placed before it runs. Surface classes must be set before
 * scattering. The draws share ctx.rng, so an added or removed draw shifts what later draws
 * produce.
 */
#include "world/gen/SceneryPlanner.h"

#include <cmath>
#include <map>

#include "world/gen/RoadPlanner.h"
#include "world/gen/TerrainShaper.h"

namespace isles {
namespace {

constexpr int kBaseScenery = 2600;
constexpr float kFarFromStart = 900.f;
/// Steepest ground (degrees) a far prop is placed on.
constexpr float kPropMaxSlope = 10.f;

// The integer Range excludes its upper bound, as the index draws below rely on. Sand thus gives a
// palm in two of three draws, rock a boulder in one of two, and ground above 70 m a pine in three
// of four. Elsewhere the ten values split 4, 3, 2 and 1 between broad trees, bushes, pines and
// palms.
SceneryKind KindFor(Surface s, float height, Pcg32& rng) {
    if (s == Surface::Sand) return rng.Range(0, 3) ? SceneryKind::PalmTree : SceneryKind::Rock;
    if (s == Surface::Rock) return rng.Range(0, 2) ? SceneryKind::Boulder : SceneryKind::Rock;
    if (height > 70) return rng.Range(0, 4) ? SceneryKind::PineTree : SceneryKind::Rock;
    int r = rng.Range(0, 10);
    return r < 4 ? SceneryKind::BroadTree : r < 7 ? SceneryKind::Bush : r < 9 ? SceneryKind::PineTree : SceneryKind::PalmTree;
}

}  // namespace

void SceneryPlanner::Plan(GenContext& ctx) { Scatter(ctx, kBaseScenery, 0); }

// Stops after 40 tries per wanted item, so crowded or steep ground can yield fewer than count.
void SceneryPlanner::Scatter(GenContext& ctx, int count, float minDistFromStart) {
    WorldLayout& w = ctx.layout;
    const HeightGrid& g = w.ground;
    Vector2 start{w.playerStart.position.x, w.playerStart.position.z};
    // Indexes the groups of earlier calls first, so a second call extends a tile's group instead
    // of adding another for the same tile.
    std::map<std::pair<int, int>, size_t> groupOf;
    for (size_t i = 0; i < w.scenery.size(); ++i)
        groupOf[{static_cast<int>(std::floor(w.scenery[i].center.x / kGroupTile)),
                 static_cast<int>(std::floor(w.scenery[i].center.y / kGroupTile))}] = i;
    for (int placed = 0, tries = 0; placed < count && tries < count * 40; ++tries) {
        // Draw within an island's reach so open sea does not eat the draws.
        const IslandShape& island = ctx.shapes[ctx.rng.Range(0, static_cast<int>(ctx.shapes.size()))];
        // The square root spreads points evenly over the disc: a draw of 0.25 gives half the
        // radius, which encloses a quarter of the area.
        Vector2 p = island.params().center + HeadingDir(ctx.rng.Range(0.f, 360.f)) *
                                                 (island.MaxRadius() * std::sqrt(ctx.rng.Value()));
        float h = ctx.Height(p);
        if (h < 0.8f || ctx.IsTaken(p) || Vector2::Distance(p, start) < minDistFromStart) continue;
        Surface s = g.SurfaceAt(p.x, p.y);
        if (s == Surface::Lava || s == Surface::Seabed) continue;
        // Rock is exempt because steepness is one of the reasons ground is classed as rock.
        if (s != Surface::Rock && g.SlopeDegrees(p.x, p.y) > 28) continue;
        SceneryKind kind = KindFor(s, h, ctx.rng);
        // Floor keeps tiles equal in size across zero: x = -50 gives key -1 and centre -200, where
        // truncation would give 0.
        std::pair<int, int> key{static_cast<int>(std::floor(p.x / kGroupTile)), static_cast<int>(std::floor(p.y / kGroupTile))};
        auto it = groupOf.find(key);
        if (it == groupOf.end()) {
            w.scenery.push_back({{(key.first + 0.5f) * kGroupTile, (key.second + 0.5f) * kGroupTile}, {}});
            // Stores an index, since push_back may move the groups.
            it = groupOf.emplace(key, w.scenery.size() - 1).first;
        }
        w.scenery[it->second].items.push_back({kind, {p.x, h, p.y}, ctx.rng.Range(0.f, 360.f), ctx.rng.Range(0.8f, 1.35f)});
        ++placed;
    }
}

void SceneryPlanner::PlanSpawnSpots(GenContext& ctx) {
    WorldLayout& w = ctx.layout;
    const HeightGrid& g = w.ground;
    for (size_t i = 0; i < w.islands.size(); ++i) {
        IslandSite& island = w.islands[i];
        // southLink must not be empty, and its first node must be the town end of the link.
        if (i == kMainIsland) {
            // On the town's pavement beside the street that leads to the harbour.
            Vector3 gate = w.roads.nodes[ctx.roads.southLink.front()];
            // The four spots lie 20 m apart, from 9.5 to 69.5 m beyond the gate in z.
            for (int k = 0; k < 4; ++k)
                island.spawnSpots.push_back({gate.x - RoadPlanner::kPavementOffset, w.townHeight + 0.1f, gate.z + 9.5f + 20.f * k});
            w.navAreas.push_back({{w.town.min - Vector2{12, 12}, w.town.max + Vector2{12, 12}}});
            continue;
        }
        // Elsewhere a clearing levelled on the gentlest open ground inland.
        Vector2 site = island.center;
        // If no draw passes the tests, the site stays at the island centre; otherwise the gentlest
        // wins, and a slope under 4 degrees ends the search early.
        float best = Mathf::Infinity;
        for (int k = 0; k < 200; ++k) {
            Vector2 q = island.center + HeadingDir(ctx.rng.Range(0.f, 360.f)) * (island.radius * ctx.rng.Range(0.f, 0.7f));
            float h = ctx.Height(q);
            if (h < 4 || h > 90 || ctx.IsTaken(q)) continue;
            float slope = g.SlopeDegrees(q.x, q.y);
            if (slope < best) best = slope, site = q;
            if (slope < 4) break;
        }
        Rect camp{site - Vector2{18, 18}, site + Vector2{18, 18}};
        // Levelling comes before the spots are set on the ground. They lie 12 m out on the
        // diagonals, about 8.5 m along each axis, well inside the flat 18 m half width.
        TerrainShaper::Level(ctx, camp, ctx.Height(site), 30);
        ctx.TakeRect(camp, 4);
        for (int k = 0; k < 4; ++k) island.spawnSpots.push_back(ctx.OnGround(site + HeadingDir(90.f * k + 45) * 12.f, 0.1f));
        w.navAreas.push_back({{site - Vector2{70, 70}, site + Vector2{70, 70}}});
    }
}

void SceneryPlanner::PlanExtras(GenContext& ctx) {
    WorldLayout& w = ctx.layout;
    if (w.sizeFactor <= 1) return;
    // Counts are multiplied by the factor less one because the existing items make up the first
    // share: factor 3 with 100 props asks for 200 more.
    int factor = w.sizeFactor - 1;
    size_t sceneryCount = 0;
    for (const SceneryGroup& group : w.scenery) sceneryCount += group.items.size();
    Scatter(ctx, static_cast<int>(sceneryCount) * factor, kFarFromStart);

    Vector2 start{w.playerStart.position.x, w.playerStart.position.z};
    const HeightGrid& g = w.ground;
    int coinGroups = static_cast<int>(w.coinGroups.size()) * factor;
    int props = static_cast<int>(w.props.size()) * factor;
    // Coin groups are served first and props after them from the same budget of tries, so props
    // are the first to fall short.
    for (int tries = 0; (coinGroups > 0 || props > 0) && tries < 400000; ++tries) {
        const IslandShape& island = ctx.shapes[ctx.rng.Range(0, static_cast<int>(ctx.shapes.size()))];
        Vector2 p = island.params().center + HeadingDir(ctx.rng.Range(0.f, 360.f)) *
                                                 (island.params().radius * std::sqrt(ctx.rng.Value()));
        float h = ctx.Height(p);
        if (h < 2 || Vector2::Distance(p, start) < kFarFromStart || g.SurfaceAt(p.x, p.y) == Surface::Lava) continue;
        if (coinGroups > 0) {
            CoinGroup group;
            // Five coins 4 m apart along x, each put on its own ground; the third is the middle
            // and so serves as the group's centre.
            for (int i = 0; i < 5; ++i) group.coins.push_back(ctx.OnGround(p + Vector2{4.f * i, 0}, 1));
            group.center = group.coins[2];
            w.coinGroups.push_back(std::move(group));
            --coinGroups;
        } else {
            // Loose props tumble down a slope or out of a building for as long as they fall, so
            // they stand only where they can come to rest.
            if (g.SlopeDegrees(p.x, p.y) > kPropMaxSlope || ctx.IsTaken(p)) continue;
            // Draws enum values 0 to 2, so the order of PropKind decides which props can appear.
            w.props.push_back({static_cast<PropKind>(ctx.rng.Range(0, 3)), {ctx.OnGround(p), ctx.rng.Range(0.f, 360.f)}, true, true});
            --props;
        }
    }
}

}  // namespace isles
