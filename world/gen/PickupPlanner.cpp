/*
 * Places pickups and repair shops along a finished road graph, then hides cards on open ground.
 * Each step reads the roads or island shapes from the shared context and appends to its layout.
 * Coins and cards draw from the same random stream, so the order of the steps and the number of
 * draws decide the result.
 */
#include "world/gen/PickupPlanner.h"

#include <cmath>

namespace isles {
namespace {

constexpr int kRoadCoinGroups = 24;
constexpr int kBoosts = 12;
constexpr int kCoinsPerGroup = 5;
constexpr float kCoinSpacing = 4.f;
constexpr float kCoinLift = 1.f;

}  // namespace

void PickupPlanner::Plan(GenContext& ctx) {
    PlanRoadCoins(ctx);
    PlanSafeSpots(ctx);
    // Before the cards, because the shops reserve ground that the card search then avoids.
    PlanRoadsideShops(ctx);
    PlanCards(ctx);
}

void PickupPlanner::PlanRoadCoins(GenContext& ctx) {
    WorldLayout& w = ctx.layout;
    const RoadGraph& g = w.roads;
    int edges = static_cast<int>(g.edges.size());
    // Evenly strided edges, so coins spread over every road system.
    int stride = std::max(1, edges / kRoadCoinGroups);
    for (int k = 0; k < kRoadCoinGroups; ++k) {
        // With 240 edges the stride is 10, so group 3 picks from edges 30 to 39. The modulo needs
        // at least one edge.
        int e = (k * stride + ctx.rng.Range(0, stride)) % edges;
        Vector3 a = g.nodes[g.edges[e].first], b = g.nodes[g.edges[e].second];
        float len = Vector3::Distance(a, b);
        float span = kCoinSpacing * (kCoinsPerGroup - 1);
        // Five coins cover 16 m, so an edge under 20 m gets no group and fewer than 24 may result.
        if (len < span + 4) continue;
        Vector3 dir = (b - a) / len;
        Vector3 start = a + dir * ((len - span) * 0.5f);
        CoinGroup group;
        for (int i = 0; i < kCoinsPerGroup; ++i) group.coins.push_back(start + dir * (kCoinSpacing * i) + Vector3{0, kCoinLift, 0});
        group.center = (group.coins.front() + group.coins.back()) * 0.5f;
        w.coinGroups.push_back(std::move(group));
    }
    stride = std::max(1, edges / kBoosts);
    for (int k = 0; k < kBoosts; ++k) {
        int e = (k * stride + stride / 2) % edges;
        Vector3 a = g.nodes[g.edges[e].first], b = g.nodes[g.edges[e].second];
        w.boosts.push_back(Vector3::Lerp(a, b, 0.3f) + Vector3{0, 1, 0});
    }
}

void PickupPlanner::PlanSafeSpots(GenContext& ctx) {
    WorldLayout& w = ctx.layout;
    const RoadGraph& g = w.roads;
    for (size_t e = 0; e < g.edges.size(); e += 3) {
        Vector3 a = g.nodes[g.edges[e].first], b = g.nodes[g.edges[e].second];
        w.safeSpots.push_back({Vector3::Lerp(a, b, 0.5f) + Vector3{0, 0.5f, 0}, HeadingOf({b.x - a.x, b.z - a.z})});
    }
}

void PickupPlanner::PlanRoadsideShops(GenContext& ctx) {
    WorldLayout& w = ctx.layout;
    auto beside = [&](const std::vector<int>& chain, int index) {
        Vector3 a = w.roads.nodes[chain[index]], b = w.roads.nodes[chain[(index + 1) % chain.size()]];
        Vector3 dir = (b - a).normalized();
        // Both chains passed in run clockwise seen from above, so right of travel is the inland
        // side.
        Vector3 right{dir.z, 0, -dir.x};
        Vector3 mid = (a + b) * 0.5f;
        Vector3 site = mid + right * 22.f;
        site.y = ctx.Height({site.x, site.z});
        float yaw = HeadingOf({-right.x, -right.z});
        w.buildings.push_back({BuildingStyle::Garage, site, {20, 7, 16}, yaw, static_cast<uint32_t>(index)});
        // A 28 m square holds the 20 by 16 m building at any yaw, as its half diagonal is about
        // 12.8 m.
        ctx.TakeRect({{site.x - 14, site.z - 14}, {site.x + 14, site.z + 14}}, 0);
        w.repairShops.push_back({{site, yaw}, {mid + right * 9.f + Vector3{0, 0.3f, 0}, HeadingOf({dir.x, dir.z})}});
    };
    beside(ctx.roads.ring, static_cast<int>(ctx.roads.ring.size()) / 3);
    // Of 24 nodes 15 degrees apart, index 6 lies due east of the cay's centre.
    beside(ctx.roads.cay, 6);
}

void PickupPlanner::PlanCards(GenContext& ctx) {
    WorldLayout& w = ctx.layout;
    for (const VehicleSpec& spec : VehicleCatalog::All()) {
        if (spec.ownership != Ownership::Cards || spec.demoOnly) continue;
        CardSet set{spec.model, {}};
        // One card on each of three different islands, on open ground.
        int first = ctx.rng.Range(0, static_cast<int>(ctx.shapes.size()));
        for (int k = 0; k < 3; ++k) {
            const IslandShape& island = ctx.shapes[(first + k) % ctx.shapes.size()];
            // The centre is the fallback when none of the 80 tries finds a spot.
            Vector2 p = island.params().center;
            for (int tries = 0; tries < 80; ++tries) {
                // The coast never comes closer than 0.85 of the radius, so 0.75 keeps the spot on
                // land.
                Vector2 q = island.params().center + HeadingDir(ctx.rng.Range(0.f, 360.f)) *
                                                         (island.params().radius * ctx.rng.Range(0.2f, 0.75f));
                float h = ctx.Height(q);
                if (h > 3 && h < 120 && !ctx.IsTaken(q) && ctx.layout.ground.SlopeDegrees(q.x, q.y) < 20) {
                    p = q;
                    break;
                }
            }
            set.cards.push_back(ctx.OnGround(p, 1.2f));
        }
        w.cardSets.push_back(std::move(set));
    }
}

}  // namespace isles
