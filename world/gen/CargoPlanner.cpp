#include "world/gen/CargoPlanner.h"

#include <algorithm>
#include <limits>

#include "world/gen/IslandShape.h"

namespace isles {
namespace {

// Road nodes of the main island, each facing along one of its roads.
std::vector<Pose> MainIslandRoadPoints(const WorldLayout& w) {
    std::vector<Pose> out;
    if (w.islands.empty()) return out;
    const IslandSite& main = w.islands.front();
    const RoadGraph& g = w.roads;
    std::vector<int> heading(g.nodes.size(), -1);
    for (const auto& [a, b] : g.edges) {
        if (heading[static_cast<size_t>(a)] < 0) heading[static_cast<size_t>(a)] = b;
        if (heading[static_cast<size_t>(b)] < 0) heading[static_cast<size_t>(b)] = a;
    }
    for (size_t i = 0; i < g.nodes.size(); ++i) {
        const Vector3 p = g.nodes[i];
        if (p.y < 2 || heading[i] < 0) continue;
        if (Vector2::Distance({p.x, p.z}, main.center) > main.radius) continue;
        const Vector3 to = g.nodes[static_cast<size_t>(heading[i])];
        out.push_back({p + Vector3{0, 0.3f, 0}, HeadingOf({to.x - p.x, to.z - p.z})});
    }
    return out;
}

float NearestDistance(const Pose& p, const std::vector<Pose>& chosen) {
    float best = std::numeric_limits<float>::infinity();
    for (const Pose& c : chosen) best = std::min(best, Vector3::Distance(p.position, c.position));
    return best;
}

// Spread points: each next one is the candidate farthest from those already taken.
std::vector<Pose> Spread(const std::vector<Pose>& candidates, Vector3 first, size_t count) {
    std::vector<Pose> chosen;
    if (candidates.empty()) return chosen;
    auto nearFirst = std::min_element(candidates.begin(), candidates.end(), [&](const Pose& a, const Pose& b) {
        return Vector3::Distance(a.position, first) < Vector3::Distance(b.position, first);
    });
    chosen.push_back(*nearFirst);
    while (chosen.size() < count) {
        auto far = std::max_element(candidates.begin(), candidates.end(), [&](const Pose& a, const Pose& b) {
            return NearestDistance(a, chosen) < NearestDistance(b, chosen);
        });
        if (NearestDistance(*far, chosen) < 1) break;
        chosen.push_back(*far);
    }
    return chosen;
}

}  // namespace

CargoSites CargoPlanner::Plan(const WorldLayout& w) {
    CargoSites s;
    const std::vector<Pose> roads = MainIslandRoadPoints(w);
    if (roads.empty()) return s;
    // Points spread over the island: the lists whose points must stand apart take the first,
    // widest spread ones; the factories, which may stand anywhere, the rest.
    const std::vector<Pose> spots = Spread(roads, w.playerStart.position, 8);
    for (size_t i = 0; i < spots.size(); ++i) {
        if (i < 3) s.lumberYards.push_back(spots[i]);
        else if (i < 5) s.coffeeShops.push_back(spots[i]);
        else if (i < 7) s.petrolFactories.push_back(spots[i]);
        else s.coffeeFactories.push_back(spots[i]);
    }
    // Petrol goes to the auto shops: the repair shops of the main island that stand apart.
    const IslandSite& main = w.islands.front();
    for (const RepairShop& shop : w.repairShops) {
        const Vector3 p = shop.pickUp.position;
        if (Vector2::Distance({p.x, p.z}, main.center) > main.radius) continue;
        if (NearestDistance(shop.pickUp, s.autoShops) >= kMinApart) s.autoShops.push_back(shop.pickUp);
    }
    // Too few shops apart: road points far from the shops serve as filling stations.
    for (size_t i = 0; s.autoShops.size() < 2 && i < roads.size(); ++i)
        if (NearestDistance(roads[i], s.autoShops) >= kMinApart) s.autoShops.push_back(roads[i]);
    return s;
}

}  // namespace isles
