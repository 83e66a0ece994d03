#include "world/gen/VehiclePlanner.h"

#include <cmath>

#include "world/gen/RoadPlanner.h"

namespace isles {
namespace {

// Extra placements stay at least this far from the player's start.
constexpr float kFarFromStart = 900.f;

}  // namespace

void VehiclePlanner::Plan(GenContext& ctx) {
    WorldLayout& w = ctx.layout;
    const RoadSystems& rs = ctx.roads;
    const RoadGraph& g = w.roads;
    // The start: on the pavement where the south link leaves the town, facing the car park.
    Vector3 gate = g.nodes[rs.southLink.front()];
    w.playerStart = {gate + Vector3{-RoadPlanner::kPavementOffset, 0, RoadPlanner::kPavementOffset + 2}, 0};
    w.lastCarStart = {gate + Vector3{-2.5f, 0.3f, 12}, 0};

    // The car park next to the start: one of each road model, in rows.
    Vector2 park{gate.x - 45, gate.z + 60};
    const VehicleModel lineUp[] = {VehicleModel::Hatchback, VehicleModel::Sedan, VehicleModel::SportsCar,
                                   VehicleModel::Pickup, VehicleModel::Van, VehicleModel::Buggy,
                                   VehicleModel::Muscle, VehicleModel::StreetBike, VehicleModel::DirtBike};
    for (size_t k = 0; k < std::size(lineUp); ++k) {
        float x = park.x - 14 + 7.f * static_cast<float>(k % 5);
        float z = park.y + 12.f * static_cast<float>(k / 5);
        w.vehicles.push_back({lineUp[k], {{x, w.townHeight, z}, 180}});
    }
    // Parked along the ring road and on Palm Cay.
    const VehicleModel roadside[] = {VehicleModel::Sedan, VehicleModel::Pickup, VehicleModel::Van, VehicleModel::Hatchback};
    // Never at a junction, where the side road would run into the parked car.
    std::vector<int> degree(g.nodes.size(), 0);
    for (auto [a, b] : g.edges) ++degree[a], ++degree[b];
    for (size_t k = 0; k < std::size(roadside); ++k) {
        size_t at = (k * rs.ring.size()) / std::size(roadside) + 3;
        while (degree[rs.ring[at % rs.ring.size()]] > 2 || degree[rs.ring[(at + 1) % rs.ring.size()]] > 2) ++at;
        int n = rs.ring[at % rs.ring.size()];
        int next = rs.ring[(at + 1) % rs.ring.size()];
        Vector3 a = g.nodes[n], b = g.nodes[next];
        Vector3 dir = (b - a).normalized();
        Vector3 right{dir.z, 0, -dir.x};
        w.vehicles.push_back({roadside[k], {a + right * 8.f + Vector3{0, 0.3f, 0}, HeadingOf({dir.x, dir.z})}});
    }
    // Beside the cay's road, clear of the course that starts on its first node.
    {
        Vector3 a = g.nodes[rs.cay[0]], dir = (g.nodes[rs.cay[1]] - a).normalized();
        Vector3 right{dir.z, 0, -dir.x};
        w.vehicles.push_back({VehicleModel::DirtBike, {ctx.OnGround({a.x + right.x * 8, a.z + right.z * 8}, 0.3f), HeadingOf({dir.x, dir.z})}});
    }
    // Helicopters on the town pad.
    if (!w.helipads.empty()) {
        w.vehicles.push_back({VehicleModel::Helicopter, w.helipads.front()});
        w.lastHelicopterStart = w.helipads.front();
    }
}

void VehiclePlanner::PlanExtras(GenContext& ctx) {
    WorldLayout& w = ctx.layout;
    if (w.sizeFactor <= 1) return;
    std::vector<VehiclePlacement> base = w.vehicles;
    Vector2 start{w.playerStart.position.x, w.playerStart.position.z};
    int wanted = static_cast<int>(base.size()) * (w.sizeFactor - 1);
    const HeightGrid& grid = w.ground;
    for (int placed = 0, tries = 0; placed < wanted && tries < wanted * 200; ++tries) {
        Vector2 p{ctx.rng.Range(grid.origin().x, grid.origin().x + grid.extent()),
                  ctx.rng.Range(grid.origin().y, grid.origin().y + grid.extent())};
        if (Vector2::Distance(p, start) < kFarFromStart) continue;
        const VehiclePlacement& model = base[placed % base.size()];
        VehicleKind kind = VehicleCatalog::Get(model.model).kind;
        bool boat = kind == VehicleKind::Boat || kind == VehicleKind::Seaplane;
        float h = ctx.Height(p);
        if (boat ? h > -3 : (h < 3 || ctx.layout.ground.SlopeDegrees(p.x, p.y) > 10 || ctx.IsTaken(p))) continue;
        w.vehicles.push_back({model.model, {boat ? Vector3{p.x, 0, p.y} : ctx.OnGround(p, 0.3f), ctx.rng.Range(0.f, 360.f)}, true});
        ++placed;
    }
}

}  // namespace isles
