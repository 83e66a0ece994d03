#pragma once
/// Queries on the road graph: nearest node, shortest drivable path, path length.
#include <vector>

#include "world/gen/WorldLayout.h"

namespace isles {

class RoadRouter {
public:
    explicit RoadRouter(const RoadGraph& graph);
    /// Node nearest to a point (x-z distance), -1 for an empty graph.
    int NearestNode(Vector3 p) const;
    /// Distance in x-z from a point to the nearest road centre line.
    float DistanceToRoad(Vector3 p) const;
    /// Nodes from a to b along the shortest path (both included); empty when b is unreachable.
    std::vector<int> ShortestPath(int a, int b) const;
    /// Length of a node path.
    float Length(const std::vector<int>& path) const;

private:
    const RoadGraph& graph_;
    std::vector<std::vector<std::pair<int, float>>> adjacent_;
};

}  // namespace isles
