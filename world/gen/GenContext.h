#pragma once
/// State the planners share while one world is generated: the layout being filled, the random
/// stream, the island shapes, and a mask of ground already taken by roads, buildings and pads.
#include <vector>

#include "world/gen/IslandShape.h"
#include "engine/core/Pcg32.h"
#include "world/gen/WorldLayout.h"

namespace isles {

/// Indices of the islands in WorldLayout::islands and GenContext::shapes.
enum IslandIndex { kMainIsland = 0, kAirfieldIsland = 1, kVolcanoIsland = 2, kPalmCay = 3, kRockIslet = 4 };

/// Road graph node ranges of each road system, for planners that pick routes on them.
struct RoadSystems {
    /// Town junctions by grid index: node = townNodes[j * (townColumns + 1) + i].
    std::vector<int> townNodes;
    int townColumns = 0, townRows = 0;
    float blockPitch = 0;
    std::vector<int> ring;       // closed, main island
    std::vector<int> airfield;   // closed, around the runway
    std::vector<int> cay;        // closed, Palm Cay
    std::vector<int> southLink;  // town to ring to harbour
    std::vector<int> eastLink;   // town to ring
    int harbourNode = -1;
};

struct GenContext {
    WorldLayout& layout;
    Pcg32& rng;
    std::vector<IslandShape> shapes;
    RoadSystems roads;
    /// Samples of layout.ground that scenery and free placements must keep off.
    std::vector<uint8_t> taken;

    /// Marks the ground within `radius` of a segment as taken.
    void TakeSegment(Vector2 a, Vector2 b, float radius);
    /// Marks a rectangle (grown by `margin`) as taken.
    void TakeRect(const Rect& r, float margin);
    bool IsTaken(Vector2 p) const;
    /// Ground height at a world point.
    float Height(Vector2 p) const { return layout.ground.Sample(p.x, p.y); }
    /// A point on the ground.
    Vector3 OnGround(Vector2 p, float lift = 0) const { return {p.x, Height(p) + lift, p.y}; }
};

}  // namespace isles
