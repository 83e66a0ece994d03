/*
 * Fills each town block with two by two lots, then lines all roads with lamps and puts coins on
 * the tallest roofs. A fixed table picks the special lots, and the others get random buildings
 * that tend to grow taller towards the centre. PlanRoofCoins picks from the buildings in the
 * layout, so it has to follow PlanLots and also considers towers or offices placed by other
 * planners before it. The street grid, town nodes and town height must already be set.
 */
#include "world/gen/TownPlanner.h"

#include <algorithm>

#include "world/gen/RoadPlanner.h"

namespace isles {
namespace {

constexpr float kLotInset = 11.f;  // street half width plus pavement

enum class LotUse { Building, Showroom, Garage, Police, CarPark, Park, Helipad };

// bi and bj are the block's column and row, li and lj the lot's within it; the first match wins.
// The car parks in block (1, 0) face the showroom's row across the street, and block (2, 2) is
// park on all four lots. A special lot exists only if the grid reaches its block, so the helipad
// needs four columns and four rows.
LotUse UseOf(int bi, int bj, int li, int lj) {
    if (bi == 1 && bj == 1 && lj == 0) return li == 0 ? LotUse::Showroom : LotUse::CarPark;
    if (bi == 1 && bj == 0 && lj == 1) return LotUse::CarPark;
    if (bi == 0 && bj == 1 && li == 0 && lj == 0) return LotUse::Garage;
    if (bi == 3 && bj == 0 && li == 0 && lj == 0) return LotUse::Police;
    if (bi == 2 && bj == 2) return LotUse::Park;
    if (bi == 3 && bj == 3 && li == 1 && lj == 1) return LotUse::Helipad;
    return LotUse::Building;
}

}  // namespace

void TownPlanner::Plan(GenContext& ctx) {
    PlanLots(ctx);
    PlanLamps(ctx);
    PlanRoofCoins(ctx);
}

void TownPlanner::PlanLots(GenContext& ctx) {
    WorldLayout& w = ctx.layout;
    const RoadSystems& rs = ctx.roads;
    const float h = w.townHeight;
    const Vector2 townCenter = w.town.center();
    // The distance from centre to corner, which scales the centrality below to 0 at a corner and 1
    // at the centre.
    const float maxReach = Vector2::Distance(w.town.min, townCenter);
    for (int bj = 0; bj < rs.townRows; ++bj)
        for (int bi = 0; bi < rs.townColumns; ++bi) {
            Vector2 blockMin{w.town.min.x + bi * rs.blockPitch + kLotInset, w.town.min.y + bj * rs.blockPitch + kLotInset};
            // The inset is taken off both sides before halving: a pitch of 90 m would give lots of
            // 34 m.
            float lotSize = (rs.blockPitch - 2 * kLotInset) / 2;
            for (int lj = 0; lj < 2; ++lj)
                for (int li = 0; li < 2; ++li) {
                    Vector2 lo = blockMin + Vector2{li * lotSize, lj * lotSize};
                    Vector2 c = lo + Vector2{lotSize, lotSize} * 0.5f;
                    // Lots face the street on their outer side.
                    float yaw = lj == 0 ? 180.f : 0.f;
                    Vector3 ground{c.x, h, c.y};
                    switch (UseOf(bi, bj, li, lj)) {
                        case LotUse::Showroom:
                            w.buildings.push_back({BuildingStyle::Showroom, ground + Vector3{0, 0, 6}, {28, 9, 18}, yaw, 7});
                            // Must repeat the building's position and yaw. The body is 18 m deep
                            // and set 6 m back, so its front is at z -3 and the preview stands 6 m
                            // before it.
                            w.showroom.building = {ground + Vector3{0, 0, 6}, yaw};
                            w.showroom.preview = {ground + Vector3{0, 0.05f, -9}, 200};
                            break;
                        case LotUse::Garage: {
                            w.buildings.push_back({BuildingStyle::Garage, ground, {22, 7, 18}, 270, 3});
                            // 3 m from the street's centre line, within the 5 m half width of the
                            // carriageway.
                            Vector3 kerb{w.town.min.x + bi * rs.blockPitch + 3.f, h, c.y};
                            w.repairShops.push_back({{ground, 270}, {kerb, 0}});
                            break;
                        }
                        case LotUse::Police:
                            w.buildings.push_back({BuildingStyle::Office, ground + Vector3{0, 0, 5}, {26, 12, 16}, yaw, 11});
                            w.vehicles.push_back({VehicleModel::PoliceCar, {ground + Vector3{-5, 0, -10}, 90}});
                            w.vehicles.push_back({VehicleModel::PoliceCar, {ground + Vector3{5, 0, -10}, 90}});
                            break;
                        case LotUse::CarPark:
                            for (int k = 0; k < 4; ++k)
                                w.props.push_back({PropKind::Cone, {ground + Vector3{-12.f + 8 * k, 0, -lotSize * 0.45f}, 0}});
                            break;
                        case LotUse::Park:
                            for (int k = 0; k < 3; ++k)
                                w.props.push_back({PropKind::Bench, {ground + Vector3{-8.f + 8 * k, 0, 0}, 90.f * k}});
                            break;
                        case LotUse::Helipad:
                            // Put at the front so that the town's pad has index 0 even when other
                            // pads are already listed.
                            w.helipads.insert(w.helipads.begin(), {ground, 0});
                            break;
                        case LotUse::Building: {
                            float central = 1 - Vector2::Distance(c, townCenter) / maxReach;
                            // A corner lot ranges from 8 to 20 m, one halfway in up to 40 m and
                            // one at the centre up to 60 m, so offices and towers, which need more
                            // than 22 m, cannot stand at the very edge.
                            float height = 8 + ctx.rng.Range(0.f, 12.f) + 40 * central * ctx.rng.Value();
                            float sx = ctx.rng.Range(18.f, 28.f), sz = ctx.rng.Range(18.f, 28.f);
                            // The style follows the height. Shop or house costs an extra draw,
                            // made only at 14 m or less, so moving that threshold changes the
                            // random buildings after it.
                            BuildingStyle style = height > 34   ? BuildingStyle::Tower
                                                  : height > 22 ? BuildingStyle::Office
                                                  : height > 14 ? BuildingStyle::Apartment
                                                  : ctx.rng.Range(0, 2) ? BuildingStyle::Shop
                                                                        : BuildingStyle::House;
                            w.buildings.push_back({style, ground, {sx, height, sz}, yaw, ctx.rng.Next()});
                            break;
                        }
                    }
                }
        }
    // Marks the whole town at once, streets included, with a margin of 14.
    ctx.TakeRect(w.town, 14);
}

void TownPlanner::PlanLamps(GenContext& ctx) {
    WorldLayout& w = ctx.layout;
    const RoadGraph& g = w.roads;
    std::vector<bool> isTown(g.nodes.size(), false);
    for (int n : ctx.roads.townNodes) isTown[n] = true;
    for (size_t e = 0; e < g.edges.size(); ++e) {
        auto [a, b] = g.edges[e];
        // Both ends must be town nodes, so a link leaving the town gets the wider country spacing.
        bool town = isTown[a] && isTown[b];
        Vector3 pa = g.nodes[a], pb = g.nodes[b];
        Vector3 dir = pb - pa;
        float len = dir.magnitude();
        // Needs the ends of each edge to be at different positions, as the length divides.
        dir = dir / len;
        Vector3 right{dir.z, 0, -dir.x};
        float kerb = g.widths[e] * 0.5f + 1.2f;
        float spacing = town ? 30.f : 70.f;
        // Starts half a spacing in and keeps the last 10 m free: a 90 m town street gets lamps at
        // 15, 45 and 75 m, while a 40 m country road gets none.
        for (float t = spacing * 0.5f; t < len - 10; t += spacing) {
            Vector3 p = pa + dir * t;
            float yaw = HeadingOf({dir.x, dir.z});
            // Country roads are lit on the right of the edge's direction; town streets get a pair,
            // turned opposite ways.
            w.lamps.push_back({p + right * kerb, yaw - 90});
            if (town) w.lamps.push_back({p - right * kerb, yaw + 90});
        }
    }
}

void TownPlanner::PlanRoofCoins(GenContext& ctx) {
    WorldLayout& w = ctx.layout;
    // These pointers stay valid only while no building is added to the layout.
    std::vector<const Building*> tall;
    for (const Building& b : w.buildings)
        if (b.style == BuildingStyle::Tower || b.style == BuildingStyle::Office) tall.push_back(&b);
    // Tallest first; buildings of equal height come in no fixed order.
    std::sort(tall.begin(), tall.end(), [](const Building* a, const Building* b) { return a->size.y > b->size.y; });
    for (size_t k = 0; k < tall.size() && k < 8; ++k) {
        const Building& b = *tall[k];
        CoinGroup group{b.position + Vector3{0, b.size.y + 1.2f, 0}, {}, true};
        // Offsets run from -4.5 to 4.5 m along x whatever the building's yaw, and the row floats
        // 1.2 m above the roof.
        for (int i = 0; i < 4; ++i) group.coins.push_back(group.center + Vector3{-4.5f + 3 * i, 0, 0});
        w.coinGroups.push_back(std::move(group));
    }
}

}  // namespace isles
