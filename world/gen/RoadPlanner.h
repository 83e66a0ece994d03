#pragma once
/// Lays out the roads: the town's street grid, the ring road round the main island with links
/// to the town and the harbour, the airfield loop and the track round Palm Cay; then the
/// closed waypoint loops for traffic, AI routes and pedestrians, and the spawner sites.
#include "world/gen/GenContext.h"

namespace isles {

class RoadPlanner {
public:
    /// Town street width and the pavement beyond it (metres from a street's centre line).
    static constexpr float kStreetWidth = 10.f;
    static constexpr float kRingWidth = 12.f;
    static constexpr float kPavementOffset = 7.5f;

    /// Builds the graph, carves it into the ground and marks its ground as taken.
    static void Plan(GenContext& ctx);
    /// A loop's lane: the points moved `offset` metres to the right of travel, optionally reversed.
    static std::vector<Vector3> Lane(const WaypointLoop& loop, bool reverse, float offset);

private:
    static void PlanTown(GenContext& ctx);
    static void PlanRing(GenContext& ctx);
    static void PlanLinks(GenContext& ctx);
    static void PlanAirfield(GenContext& ctx);
    static void PlanCay(GenContext& ctx);
    static void PlanLoops(GenContext& ctx);
    static void PlanSpawnAreas(GenContext& ctx);
    static void CarveAll(GenContext& ctx);
};

}  // namespace isles
