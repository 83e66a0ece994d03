#pragma once
/// The generated world as plain data: ground, roads, routes and every placement the scene
/// builders turn into objects. Nothing here refers to engine components.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "world/gen/HeightGrid.h"
#include "world/gen/VehicleCatalog.h"

namespace isles {

/// A position and a heading (degrees about y, 0 = +z).
struct Pose {
    Vector3 position;
    float yaw = 0;
    Quaternion rotation() const { return Quaternion::Euler(0, yaw, 0); }
};

/// An axis-aligned rectangle of the x-z plane.
struct Rect {
    Vector2 min, max;
    Vector2 center() const { return (min + max) * 0.5f; }
    Vector2 size() const { return max - min; }
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

struct IslandSite {
    std::string name;
    Vector2 center;
    /// Mean radius of the coast.
    float radius = 0;
    /// Highest ground.
    float peakHeight = 0;
    /// Walkable spots above the sea where characters may appear.
    std::vector<Vector3> spawnSpots;
};

/// Road network: nodes at junctions and bends, two-way edges between them.
struct RoadGraph {
    std::vector<Vector3> nodes;
    std::vector<std::pair<int, int>> edges;
    /// Paved width of each edge.
    std::vector<float> widths;
};

/// What a closed waypoint loop is for.
enum class RouteUse { Traffic, AiRoute, Pedestrian };

/// A closed loop: the last point connects back to the first.
struct WaypointLoop {
    std::string name;
    RouteUse use = RouteUse::Traffic;
    std::vector<Vector3> points;
};

/// A spawner site on a loop: element `startIndex` of the loop is its spawn point.
struct SpawnArea {
    enum class Kind { Traffic, Police, Pedestrians } kind = Kind::Traffic;
    int loop = 0;
    int startIndex = 0;
    Vector3 position;
};

enum class BuildingStyle { Shop, Apartment, Office, House, Hangar, Warehouse, Showroom, Garage, Tower };

struct Building {
    BuildingStyle style = BuildingStyle::House;
    Vector3 position;  // centre of the footprint at ground level
    Vector3 size;
    float yaw = 0;
    uint32_t colorSeed = 0;
};

/// Medium a course is run on.
enum class CourseMedium { Road, Water, Air };

struct Course {
    /// WhichChallenge, 1..99.
    int number = 0;
    std::string name;
    CourseMedium medium = CourseMedium::Road;
    VehicleKind vehicleKind = VehicleKind::Car;
    /// Where the player accepts the challenge and returns after it.
    Pose entry;
    Pose start;
    std::vector<Pose> checkpoints;
    /// Three-star, two-star and one-star times in seconds, ascending.
    float times[3] = {0, 0, 0};
    /// Coins for the three tiers, by the same index.
    float rewards[3] = {0, 0, 0};
};

struct CoinGroup {
    Vector3 center;
    std::vector<Vector3> coins;
    bool onRoof = false;
};

/// Three cards that unlock one collectible vehicle.
struct CardSet {
    VehicleModel vehicle;
    std::vector<Vector3> cards;
};

struct RepairShop {
    Pose building;
    /// Where a repaired vehicle is put down.
    Pose pickUp;
};

struct Showroom {
    Pose building;
    /// Where the shown vehicle stands; the orbit camera circles it.
    Pose preview;
    float orbitRadius = 9;
    float orbitHeight = 3;
};

struct VehiclePlacement {
    VehicleModel model;
    Pose pose;
    /// Far extra placed only by the larger size factors.
    bool extra = false;
};

enum class PropKind { Crate, Barrel, Cone, Bench, Dumpster, Hydrant, Container, Haybale };

struct PropPlacement {
    PropKind kind = PropKind::Crate;
    Pose pose;
    /// The grappling hook can pull it.
    bool movable = false;
    /// Far extra placed only by the larger size factors: it rests where it stands until touched.
    bool extra = false;
};

enum class SceneryKind { PalmTree, PineTree, BroadTree, Bush, Rock, Boulder };

struct SceneryItem {
    SceneryKind kind = SceneryKind::PalmTree;
    Vector3 position;
    float yaw = 0;
    float scale = 1;
};

/// Scenery switched together by the object-distance setting.
struct SceneryGroup {
    Vector2 center;
    std::vector<SceneryItem> items;
};

struct Pier {
    Vector3 start;  // the landward end on the deck
    float yaw = 0;  // points out to sea
    float length = 60;
    float width = 6;
};

struct Ramp {
    Pose pose;
    float length = 12;
    float width = 6;
    float height = 3;
};

struct Fence {
    Vector3 from, to;
};

struct Bomb {
    Vector3 position;
    float health = 100;
};

struct LavaZone {
    Vector3 center;
    float radius = 0;
};

/// Rectangles of land the navmesh is built over.
struct NavArea {
    Rect rect;
};

struct WorldLayout {
    uint32_t seed = 0;
    int sizeFactor = 1;
    HeightGrid ground;
    std::vector<IslandSite> islands;
    RoadGraph roads;
    std::vector<WaypointLoop> loops;
    std::vector<SpawnArea> spawnAreas;
    Rect town;
    float townHeight = 0;
    std::vector<Building> buildings;
    std::vector<Pose> lamps;
    std::vector<Course> courses;
    std::vector<CoinGroup> coinGroups;
    std::vector<Vector3> boosts;
    std::vector<CardSet> cardSets;
    std::vector<RepairShop> repairShops;
    Showroom showroom;
    std::vector<Pose> safeSpots;
    Pose lastCarStart, lastBoatStart, lastHelicopterStart;
    Pose playerStart;
    std::vector<VehiclePlacement> vehicles;
    std::vector<PropPlacement> props;
    std::vector<SceneryGroup> scenery;
    std::vector<Pier> piers;
    Rect runway;
    float runwayHeight = 0;
    std::vector<Pose> helipads;
    std::vector<Ramp> ramps;
    std::vector<Fence> fences;
    std::vector<Bomb> bombs;
    LavaZone lava;
    std::vector<NavArea> navAreas;
};

}  // namespace isles
