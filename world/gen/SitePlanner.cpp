/*
 * Sets the harbour, airfield, volcano and ramps relative to road nodes, the runway and the island
 * shapes, so all of these must be in the context first. Each step appends its buildings, vehicles,
 * props and targets to the layout, and the harbour and runway also mark ground as taken, which the
 * later search for bomb targets avoids. The volcano step fills in the lava zone that
 * TerrainShaper::Classify reads, so lava ground appears only if classification follows.
 */
#include "world/gen/SitePlanner.h"

#include <cmath>

namespace isles {
namespace {

constexpr float kDeckHeight = 1.6f;

// First point from `from` along `dir` where the ground drops below the sea.
Vector2 MarchToSea(const GenContext& ctx, Vector2 from, Vector2 dir) {
    Vector2 p = from;
    // Walks 2 m at a time for at most 800 m. A start already below the sea is returned as it is,
    // and if no sea is met the result is the last point reached.
    for (int i = 0; i < 400 && ctx.Height(p) >= 0; ++i) p += dir * 2.f;
    return p;
}

// A land spot near `around` with gentle ground, found by a bounded number of draws; the
// flattest of them when none is gentle enough.
Vector2 GentleSpot(GenContext& ctx, Vector2 around, float radius, float minHeight) {
    // Stays the answer, untested, when all 60 draws are too low or on taken ground.
    Vector2 best = around;
    float bestSlope = Mathf::Infinity;
    for (int i = 0; i < 60; ++i) {
        Vector2 p = around + Vector2{ctx.rng.Range(-radius, radius), ctx.rng.Range(-radius, radius)};
        float h = ctx.Height(p);
        if (h < minHeight || ctx.IsTaken(p)) continue;
        float slope = ctx.layout.ground.SlopeDegrees(p.x, p.y);
        // The first spot under 12 degrees wins at once, so the result is gentle enough rather than
        // the flattest nearby.
        if (slope < 12) return p;
        if (slope < bestSlope) bestSlope = slope, best = p;
    }
    return best;
}

}  // namespace

void SitePlanner::Plan(GenContext& ctx) {
    PlanHarbour(ctx);
    PlanAirfield(ctx);
    PlanVolcano(ctx);
    PlanRamps(ctx);
}

void SitePlanner::PlanHarbour(GenContext& ctx) {
    WorldLayout& w = ctx.layout;
    Vector3 end = w.roads.nodes[ctx.roads.harbourNode];
    Vector2 inland{end.x, end.z};
    Vector2 center = ctx.shapes[kMainIsland].params().center;
    Vector2 seaward = (inland - center).normalized();
    // A quarter turn from seaward: (0, 1) gives (1, 0). The harbour is laid out in these two
    // directions, so it turns with the coast.
    Vector2 side{seaward.y, -seaward.x};
    float yaw = HeadingOf(seaward);
    for (int k = -1; k <= 1; ++k) {
        Vector2 base = inland + side * (k * 38.f);
        // Each pier finds its own shoreline, then starts 6 m back so that its landward end rests
        // on the ground.
        Vector2 shore = MarchToSea(ctx, base, seaward) - seaward * 6.f;
        // The middle pier is 80 m long, the outer two 70 m.
        Pier pier{{shore.x, kDeckHeight, shore.y}, yaw, 70.f + 10.f * (k == 0), 6.f};
        w.piers.push_back(pier);
        ctx.TakeSegment(shore, shore + seaward * pier.length, 6);
        // Boats lie at 60% of the pier's length, 48 m out for the middle one, and 9 m to its side;
        // y is 0 because sea level is 0.
        Vector2 mooring = shore + seaward * (pier.length * 0.6f) + side * 9.f;
        w.vehicles.push_back({k == 0 ? VehicleModel::Speedboat : (k < 0 ? VehicleModel::JetSki : VehicleModel::FishingBoat),
                              {{mooring.x, 0, mooring.y}, yaw}});
        // Must match the speedboat's pose just above.
        if (k == 0) w.lastBoatStart = {{mooring.x, 0, mooring.y}, yaw};
        if (k == 1) {
            // 25 m past the pier's end, 95 m from its start.
            Vector2 seaplane = shore + seaward * (pier.length + 25.f);
            w.vehicles.push_back({VehicleModel::Seaplane, {{seaplane.x, 0, seaplane.y}, yaw}});
        }
    }
    // Warehouses, the harbour garage and the containers and crates the hook can pull.
    for (int k = -1; k <= 1; k += 2) {
        Vector2 p = inland + side * (k * 70.f) - seaward * 10.f;
        w.buildings.push_back({BuildingStyle::Warehouse, ctx.OnGround(p), {30, 10, 20}, yaw, static_cast<uint32_t>(40 + k)});
        // The taken square is not turned with the building, but its 20 m half side covers the 30
        // by 20 m footprint at any yaw, whose half diagonal is about 18 m.
        ctx.TakeRect({p - Vector2{20, 20}, p + Vector2{20, 20}}, 0);
    }
    Vector2 garage = inland - side * 110.f - seaward * 25.f;
    w.buildings.push_back({BuildingStyle::Garage, ctx.OnGround(garage), {20, 7, 16}, yaw, 5});
    // The second pose lies 16 m seaward of the garage's centre, 8 m clear of its 16 m deep body.
    w.repairShops.push_back({{ctx.OnGround(garage), yaw}, {ctx.OnGround(garage + seaward * 16.f), yaw}});
    for (int k = 0; k < 6; ++k) {
        // Six props from 20 m on one side of the road end to 20 m on the other, crates at even k
        // and barrels at odd.
        Vector2 p = inland + side * (-20.f + 8 * k) - seaward * 4.f;
        w.props.push_back({k % 2 ? PropKind::Barrel : PropKind::Crate, {ctx.OnGround(p), 15.f * k}, true});
    }
    for (int k = 0; k < 3; ++k) {
        Vector2 p = inland + side * (55.f + 3.f * k) + seaward * 8.f;
        w.props.push_back({PropKind::Container, {ctx.OnGround(p), yaw}, false});
    }
    // The truck and its trailers wait between the warehouses and the road for cargo jobs (the
    // western warehouse covers side -85..-55).
    Vector2 yard = inland - side * 42.f - seaward * 8.f;
    w.vehicles.push_back({VehicleModel::Truck, {ctx.OnGround(yard), yaw + 90}});
    w.vehicles.push_back({VehicleModel::CargoTrailer, {ctx.OnGround(yard + side * 14.f), yaw + 90}});
    w.vehicles.push_back({VehicleModel::FlatbedTrailer, {ctx.OnGround(yard - seaward * 8.f + side * 14.f), yaw + 90}});
    w.vehicles.push_back({VehicleModel::BoatTrailer, {ctx.OnGround(yard - seaward * 16.f + side * 14.f), yaw + 90}});
}

void SitePlanner::PlanAirfield(GenContext& ctx) {
    WorldLayout& w = ctx.layout;
    const Rect& rw = w.runway;
    float h = w.runwayHeight;
    ctx.TakeRect(rw, 8);
    // Everything on the apron takes the runway's height rather than the sampled ground, so the
    // ground here has to be levelled to that height.
    Vector2 apron{rw.center().x, rw.max.y + 70};
    for (int k = 0; k < 2; ++k) {
        Vector2 p = apron + Vector2{-140.f + 100.f * k, 40};
        w.buildings.push_back({BuildingStyle::Hangar, {p.x, h, p.y}, {44, 16, 32}, 180, static_cast<uint32_t>(60 + k)});
    }
    w.buildings.push_back({BuildingStyle::Tower, {apron.x + 120, h, apron.y + 40}, {10, 24, 10}, 180, 62});
    w.vehicles.push_back({VehicleModel::PropPlane, {{rw.min.x + 40, h, rw.center().y - 8}, 90}});
    w.vehicles.push_back({VehicleModel::Jet, {{rw.min.x + 40, h, rw.center().y + 10}, 90}});
    w.vehicles.push_back({VehicleModel::PropPlane, {{apron.x - 140, h, apron.y + 2}, 180}});
    // One pose serves both the pad and the helicopter, which keeps them together.
    Pose pad{{apron.x + 60, h, apron.y}, 0};
    w.helipads.push_back(pad);
    w.vehicles.push_back({VehicleModel::RescueHelicopter, pad});
    w.repairShops.push_back({{{apron.x + 170, h, apron.y + 30}, 180}, {{apron.x + 170, h, apron.y + 10}, 90}});
    w.buildings.push_back({BuildingStyle::Garage, {apron.x + 170, h, apron.y + 30}, {20, 7, 16}, 180, 63});
    // Fence along the runway's sea sides.
    Vector2 lo = rw.min - Vector2{30, 25}, hi = Vector2{rw.max.x + 30, rw.min.y - 25};
    // 12 m panels along the low-z side. The last may run up to 11 m past the end, and the 1 m
    // margin avoids a panel for a mere sliver.
    for (float x = lo.x; x < hi.x - 1; x += 12) w.fences.push_back({{x, h, lo.y}, {x + 12, h, lo.y}});
    w.bombs.push_back({{apron.x - 60, h, apron.y + 20}, 150});
}

void SitePlanner::PlanVolcano(GenContext& ctx) {
    WorldLayout& w = ctx.layout;
    const IslandShape& v = ctx.shapes[kVolcanoIsland];
    Vector2 c = v.params().mountainCenter;
    // The lava surface lies 1.5 m above the crater floor and its radius stops at 80% of the
    // crater's, inside the rim.
    w.lava = {{c.x, v.CraterFloor() + 1.5f, c.y}, v.params().crater * 0.8f};
    for (int k = 0; k < 4; ++k) {
        Vector2 dir = HeadingDir(90.f * k + 20);
        // Four targets a quarter turn apart, each searched for within 40 m per axis of a point at
        // 70% of the island's radius.
        Vector2 p = GentleSpot(ctx, c + dir * (v.params().radius * 0.7f), 40, 3);
        w.bombs.push_back({ctx.OnGround(p), 100});
    }
    const IslandShape& rock = ctx.shapes[kRockIslet];
    for (int k = 0; k < 2; ++k) {
        Vector2 p = GentleSpot(ctx, rock.params().center + HeadingDir(180.f * k) * 60.f, 30, 3);
        w.bombs.push_back({ctx.OnGround(p), 200});
    }
}

void SitePlanner::PlanRamps(GenContext& ctx) {
    WorldLayout& w = ctx.layout;
    // A jump on the runway apron, one on the airfield loop's straight and two on Palm Cay's beach track.
    Vector2 apron{w.runway.center().x + 250, w.runway.max.y + 30};
    w.ramps.push_back({{{apron.x, w.runwayHeight, apron.y}, 90}, 14, 7, 3.5f});
    w.ramps.push_back({{{apron.x - 400, w.runwayHeight, apron.y}, 270}, 10, 6, 2});
    const auto& cay = ctx.roads.cay;
    // Reads nodes up to index 16, so the cay track needs at least 17. Each ramp stands midway
    // along its segment and faces the next node.
    for (int k : {3, 15}) {
        Vector3 a = w.roads.nodes[cay[k]], b = w.roads.nodes[cay[k + 1]];
        Vector3 m = (a + b) * 0.5f;
        w.ramps.push_back({{m, HeadingOf({b.x - a.x, b.z - a.z})}, 12, 6, 2.5f});
    }
    // Fences along the east link's bends keep cars from the slope.
    const auto& east = ctx.roads.eastLink;
    // Fences every other segment and leaves the first open: six nodes give segments 1-2 and 3-4.
    // Writing i + 1 < size also keeps an empty link from underflowing.
    for (size_t i = 1; i + 1 < east.size(); i += 2) {
        Vector3 a = w.roads.nodes[east[i]], b = w.roads.nodes[east[i + 1]];
        Vector3 dir = (b - a).normalized();
        Vector3 side{dir.z, 0, -dir.x};
        w.fences.push_back({a + side * 8.f, b + side * 8.f});
    }
}

}  // namespace isles
