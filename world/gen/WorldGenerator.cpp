/*
 * Turns a seed into a finished layout by passing one context through a fixed chain of steps. The
 * islands are drawn and raised first, then the town and runway are levelled, and then the planners
 * add their parts to the same layout. They share one random stream, so adding, removing or
 * reordering a draw changes what comes after it for every seed.
 */
#include "world/gen/WorldGenerator.h"

#include "world/gen/CoursePlanner.h"
#include "world/gen/GenContext.h"
#include "world/gen/PickupPlanner.h"
#include "world/gen/RoadPlanner.h"
#include "world/gen/SceneryPlanner.h"
#include "world/gen/SitePlanner.h"
#include "world/gen/TerrainShaper.h"
#include "world/gen/TownPlanner.h"
#include "world/gen/VehiclePlanner.h"

namespace isles {
namespace {

constexpr int kGridSamples = 1025;
constexpr float kGridSpacing = 5.f;

// The order of the entries matters twice: Generate finds islands by index (kMainIsland,
// kAirfieldIsland), and each entry uses up random numbers before the next.
std::vector<IslandParams> IslandPlan(Pcg32& rng) {
    auto jitter = [&](Vector2 p, float r) { return p + Vector2{rng.Range(-r, r), rng.Range(-r, r)}; };
    std::vector<IslandParams> out;
    Vector2 main = jitter({-400, -200}, 40);
    out.push_back({"Harbour Isle", main, rng.Range(980.f, 1020.f), 30, 190, main + Vector2{60, 430}, 460, 0});
    Vector2 air = jitter({1500, 1100}, 40);
    out.push_back({"Airfield Isle", air, rng.Range(610.f, 640.f), 12, 45, air + Vector2{-150, 380}, 220, 0});
    Vector2 volcano = jitter({-1500, 1400}, 40);
    out.push_back({"Volcano Isle", volcano, rng.Range(500.f, 530.f), 10, 260, volcano, 480, 70});
    Vector2 cay = jitter({1300, -1300}, 40);
    out.push_back({"Palm Cay", cay, rng.Range(350.f, 370.f), 14, 30, cay + Vector2{60, 40}, 180, 0});
    Vector2 rock = jitter({-1700, -1500}, 30);
    out.push_back({"Rock Islet", rock, rng.Range(190.f, 210.f), 8, 45, rock, 150, 0});
    return out;
}

}  // namespace

WorldLayout WorldGenerator::Generate(uint32_t seed, int sizeFactor) {
    WorldLayout w;
    w.seed = seed;
    w.sizeFactor = std::max(1, sizeFactor);
    // 1025 samples have 1024 gaps, so the grid is 5120 m wide and runs from -2560 to 2560 on both
    // axes.
    float half = kGridSpacing * (kGridSamples - 1) * 0.5f;
    w.ground = HeightGrid(kGridSamples, kGridSpacing, {-half, -half});
    Pcg32 rng(seed);
    GenContext ctx{w, rng, {}, {}, {}};
    for (const IslandParams& p : IslandPlan(rng)) {
        ctx.shapes.emplace_back(p, rng);
        // Pushed in step with ctx.shapes, so one index serves both lists in the peak loop below.
        w.islands.push_back({p.name, p.center, p.radius, 0, {}});
    }
    TerrainShaper::RaiseIslands(ctx);

    // The town sits south of the main island's centre on a level plateau.
    const IslandParams& main = ctx.shapes[kMainIsland].params();
    Vector2 townCenter = main.center + Vector2{0, -0.3f * main.radius};
    w.town = {townCenter - Vector2{180, 180}, townCenter + Vector2{180, 180}};
    w.townHeight = 6;
    TerrainShaper::Level(ctx, {w.town.min - Vector2{14, 14}, w.town.max + Vector2{14, 14}}, w.townHeight, 80);

    const IslandParams& air = ctx.shapes[kAirfieldIsland].params();
    Vector2 runwayCenter = air.center + Vector2{0, -0.12f * air.radius};
    w.runway = {runwayCenter - Vector2{400, 22}, runwayCenter + Vector2{400, 22}};
    w.runwayHeight = 4;
    // The levelled ground is larger than the 800 x 44 m runway: 920 m long, with 50 m spare on the
    // -z side and 170 m on the +z side.
    TerrainShaper::Level(ctx, {w.runway.min - Vector2{60, 50}, w.runway.max + Vector2{60, 170}}, w.runwayHeight, 60);

    RoadPlanner::Plan(ctx);
    SceneryPlanner::PlanSpawnSpots(ctx);
    SitePlanner::Plan(ctx);
    TerrainShaper::Classify(ctx);
    TownPlanner::Plan(ctx);
    // Needs the road graph and town height, and reads the helipads to place the helicopter, so it
    // comes after those are set.
    VehiclePlanner::Plan(ctx);
    PickupPlanner::Plan(ctx);
    CoursePlanner::Plan(ctx);
    SceneryPlanner::Plan(ctx);
    // Copies the vehicles placed so far as its models, so it has to follow VehiclePlanner::Plan.
    VehiclePlanner::PlanExtras(ctx);
    SceneryPlanner::PlanExtras(ctx);

    // Runs last so that it measures the ground as the steps above left it. It scans the square
    // around each island, and starting at 0 means ground below sea level never counts as a peak.
    for (size_t i = 0; i < w.islands.size(); ++i) {
        float peak = 0;
        const IslandShape& s = ctx.shapes[i];
        const HeightGrid& g = w.ground;
        float reach = s.MaxRadius();
        for (int r = g.RowOf(s.params().center.y - reach); r <= g.RowOf(s.params().center.y + reach); ++r)
            for (int c = g.ColumnOf(s.params().center.x - reach); c <= g.ColumnOf(s.params().center.x + reach); ++c)
                peak = std::max(peak, g.At(c, r));
        w.islands[i].peakHeight = peak;
    }
    return w;
}

}  // namespace isles
