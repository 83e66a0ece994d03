/*
 * Turns the edge list into per-node neighbour lists once, at construction, and answers route
 * queries from them. Edges run both ways and are weighted by 3D length, while the nearest-node and
 * distance queries compare x-z only. The graph is held by reference and the lists are not
 * refreshed, so it must outlive the router and keep its nodes and edges unchanged.
 */
#include "world/gen/RoadRouter.h"

#include <algorithm>
#include <queue>

namespace isles {
namespace {

float Flat(Vector3 a, Vector3 b) { return Vector2::Distance({a.x, a.z}, {b.x, b.z}); }

}  // namespace

RoadRouter::RoadRouter(const RoadGraph& graph) : graph_(graph), adjacent_(graph.nodes.size()) {
    for (auto [a, b] : graph.edges) {
        float d = Vector3::Distance(graph.nodes[a], graph.nodes[b]);
        adjacent_[a].emplace_back(b, d);
        adjacent_[b].emplace_back(a, d);
    }
}

int RoadRouter::NearestNode(Vector3 p) const {
    int best = -1;
    float bestD = Mathf::Infinity;
    for (size_t i = 0; i < graph_.nodes.size(); ++i) {
        // A node without edges cannot start or end a route, so -1 also comes back when no node has
        // an edge.
        if (adjacent_[i].empty()) continue;
        float d = Flat(graph_.nodes[i], p);
        if (d < bestD) bestD = d, best = static_cast<int>(i);
    }
    return best;
}

float RoadRouter::DistanceToRoad(Vector3 p) const {
    float best = Mathf::Infinity;
    Vector2 q{p.x, p.z};
    for (auto [a, b] : graph_.edges) {
        Vector2 pa{graph_.nodes[a].x, graph_.nodes[a].z}, pb{graph_.nodes[b].x, graph_.nodes[b].z};
        Vector2 ab = pb - pa;
        // The floor avoids 0/0 when both ends coincide in x-z; t is then 0.
        float t = Mathf::Clamp01(Vector2::Dot(q - pa, ab) / std::max(ab.sqrMagnitude(), 1e-6f));
        best = std::min(best, Vector2::Distance(q, pa + ab * t));
    }
    return best;
}

std::vector<int> RoadRouter::ShortestPath(int a, int b) const {
    size_t n = graph_.nodes.size();
    if (a < 0 || b < 0 || static_cast<size_t>(a) >= n || static_cast<size_t>(b) >= n) return {};
    std::vector<float> dist(n, Mathf::Infinity);
    std::vector<int> prev(n, -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[a] = 0;
    open.push({0.f, a});
    while (!open.empty()) {
        auto [d, u] = open.top();
        open.pop();
        // A node is pushed again each time its distance drops, so an entry longer than the
        // recorded distance is stale.
        if (d > dist[u]) continue;
        if (u == b) break;
        for (auto [v, w] : adjacent_[u])
            if (d + w < dist[v]) {
                dist[v] = d + w;
                prev[v] = u;
                open.push({dist[v], v});
            }
    }
    if (dist[b] == Mathf::Infinity) return {};
    std::vector<int> path;
    for (int v = b; v != -1; v = prev[v]) path.push_back(v);
    std::reverse(path.begin(), path.end());
    return path;
}

float RoadRouter::Length(const std::vector<int>& path) const {
    float total = 0;
    for (size_t i = 1; i < path.size(); ++i) total += Vector3::Distance(graph_.nodes[path[i - 1]], graph_.nodes[path[i]]);
    return total;
}

}  // namespace isles
