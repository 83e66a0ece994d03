#pragma once
/// Puts the traffic and pedestrian spawners into the game scene: car spawners at intervals
/// along every road loop (one where loops share a road), each with its own forward and
/// reverse lane routes starting at the spawner, and pedestrian spawners on the pavements,
/// each pacing a stretch of its pavement.
/// The distance bands lie inside the removal radii of seated drivers (100 m) and walkers
/// (50 m), so what spawns out of sight lives on.
#include "world/gen/WorldLayout.h"

namespace isles {

class Scene;

class TrafficBuilder {
public:
    /// The car spawners' band around the player (m).
    static constexpr float kCarMinDist = 60, kCarMaxDist = 95;
    /// Road length between two car spawners on a loop (m).
    static constexpr float kCarSpacing = 260;
    /// Traffic each car spawner adds over the world vehicles that are usually active nearby.
    static constexpr int kTrafficCars = 6;
    /// The pedestrian spawners' band (m); their spawn points lie within kWalkHalf of them.
    static constexpr float kWalkMinDist = 18, kWalkMaxDist = 33;
    /// Half the length of the pavement stretch a spawned walker paces (m).
    static constexpr float kWalkHalf = 15;
    /// People each pedestrian spawner allows in the scene: the cap counts every "NPC", traffic
    /// drivers and the people placed at the start included.
    static constexpr float kMaxPeople = 16;

    /// Call after the vehicles, routes and the player exist.
    static void Build(Scene& scene, const WorldLayout& layout);
};

}  // namespace isles
