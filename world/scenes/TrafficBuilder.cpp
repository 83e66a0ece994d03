/*
 * Turns the layout's loops and spawn areas into spawner objects with waypoint routes. For cars, a
 * loop gets two lanes of waypoints that its spawners share, each spawner holding the same lists
 * rotated to start near itself. Spawn points already used are remembered across loops, so the
 * order of the loops decides which of them gets the spawner on a shared road. Car limits are
 * worked out once, from the vehicles then in the scene.
 */
#include "world/scenes/TrafficBuilder.h"

#include <cmath>

#include <fmt/format.h>

#include "characters/CarSpawner.h"
#include "characters/NPCSpawner.h"
#include "engine/scene/Scene.h"
#include "world/gen/RoadPlanner.h"
#include "world/templates/TrafficTemplates.h"

namespace isles {
namespace {

// World vehicles within the scheduler's reach of a spawner count toward its car cap.
constexpr float kActiveVehicleReach = 300;
constexpr float kLaneOffset = 2.5f;

// Heading about the vertical axis with height ignored: 0 along +z and 90 along +x, so from (0, 0,
// 0) to (10, 5, 0) is 90 degrees.
float Yaw(Vector3 from, Vector3 to) { return std::atan2(to.x - from.x, to.z - from.z) * Rad2Deg; }

// A route of waypoints under the spawner, each facing the next point it drives to.
std::vector<Ref<Transform>> Route(Scene& s, Transform& parent, const char* name, const std::vector<Vector3>& points,
                                  bool drivenBackwards) {
    GameObject* holder = s.Create(name, &parent);
    std::vector<Ref<Transform>> out;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        // The list is taken as a ring. With four points, point 0 faces point 1 when driven in
        // order and point 3 when driven backwards.
        const Vector3 next = points[drivenBackwards ? (i + n - 1) % n : (i + 1) % n];
        GameObject* p = s.Create(fmt::format("Waypoint{:02}", i), &holder->transform());
        p->transform().SetPositionAndRotation(points[i], Quaternion::Euler(0, Yaw(points[i], next), 0));
        out.emplace_back(&p->transform());
    }
    return out;
}

// On a tie the lower index wins. An empty list also gives 0, so the caller must have points.
size_t Nearest(const std::vector<Vector3>& points, Vector3 to) {
    size_t best = 0;
    for (size_t i = 1; i < points.size(); ++i)
        if (Vector3::Distance(points[i], to) < Vector3::Distance(points[best], to)) best = i;
    return best;
}

// Only direct children with a car tag count. Those under "Traffic" count at any distance, those
// under "Vehicles" only within reach, and a missing group adds nothing.
int VehiclesNear(Scene& s, Vector3 at) {
    int n = 0;
    for (const char* group : {"Vehicles", "Traffic"})
        if (GameObject* g = s.Find(group, true))
            for (Transform* v : g->transform().children())
                if ((v->gameObject().tag == "Car" || v->gameObject().tag == "CopCar") &&
                    (std::string(group) == "Traffic" || Vector3::Distance(v->position(), at) < kActiveVehicleReach))
                    ++n;
    return n;
}

// Loops that share a road get one spawner where they meet.
bool Taken(const std::vector<Vector3>& sites, Vector3 at) {
    // 260 * 0.4 makes 104 m: a site closer than that blocks this one, whichever loop it came from.
    for (Vector3 p : sites)
        if (Vector3::Distance(p, at) < TrafficBuilder::kCarSpacing * 0.4f) return true;
    return false;
}

// An AI route that runs on a traffic loop's road adds no spawners of its own.
bool OnTrafficRoad(const WorldLayout& w, const WaypointLoop& route) {
    // Only the route's first point is compared, and with the loop's waypoints rather than the road
    // between them. The route must have a point, which the caller tests first.
    for (const WaypointLoop& loop : w.loops)
        if (loop.use == RouteUse::Traffic)
            for (Vector3 p : loop.points)
                if (Vector3::Distance(p, route.points.front()) < 15) return true;
    return false;
}

void CarSpawners(Scene& s, const WorldLayout& w, Transform& group) {
    std::vector<Vector3> sites;
    for (const WaypointLoop& loop : w.loops) {
        if (loop.use != RouteUse::Traffic && (loop.use != RouteUse::AiRoute || loop.points.empty() || OnTrafficRoad(w, loop))) continue;
        const std::vector<Vector3> forward = RoadPlanner::Lane(loop, false, kLaneOffset);
        const std::vector<Vector3> reverse = RoadPlanner::Lane(loop, true, kLaneOffset);
        const size_t n = forward.size(), m = reverse.size();
        if (n < 4 || m < 4) continue;
        // One set of waypoints per loop; each spawner's routes start at its own spawn point.
        // The reverse lane is listed in the loop's own order: driven backwards it runs against
        // the forward traffic.
        std::vector<Vector3> loopOrder;
        // With five points this picks 0, 4, 3, 2, 1: the lane turned round, with point 0 still
        // first.
        for (size_t k = 0; k < m; ++k) loopOrder.push_back(reverse[(m - k) % m]);
        Transform& lanes = s.Create(loop.name + " Lanes", &group)->transform();
        const std::vector<Ref<Transform>> fwAll = Route(s, lanes, "ForwardPath", forward, false);
        const std::vector<Ref<Transform>> rvAll = Route(s, lanes, "ReversePath", loopOrder, true);
        // Rotates the list without making new waypoints: five of them from index 3 come out as 3,
        // 4, 0, 1, 2.
        auto from = [](const std::vector<Ref<Transform>>& all, size_t first) {
            std::vector<Ref<Transform>> out;
            for (size_t k = 0; k < all.size(); ++k) out.push_back(all[(first + k) % all.size()]);
            return out;
        };
        // Starts at a full interval so that the loop's first point can already take a spawner.
        float travelled = TrafficBuilder::kCarSpacing;
        for (size_t i = 0; i < n; ++i) {
            travelled += Vector3::Distance(forward[i], forward[(i + 1) % n]);
            // A taken site is skipped without resetting the distance, so the next free point gets
            // the spawner. With points 100 m apart and none taken, spawners land on points 0, 3, 6
            // and so on.
            if (travelled < TrafficBuilder::kCarSpacing || Taken(sites, forward[i])) continue;
            travelled = 0;
            sites.push_back(forward[i]);
            GameObject* go = s.Create(fmt::format("CarSpawner {} {:02}", loop.name, i), &group);
            go->transform().SetPosition(forward[i]);
            auto* spawner = go->AddComponent<CarSpawner>();
            spawner->ForwardPath = from(fwAll, i);
            // Undoes the reordering above: point 3 of a five-point reverse lane sits at index 2 of
            // the listed path, and point 0 stays at 0.
            spawner->ReversePath = from(rvAll, (m - Nearest(reverse, forward[i])) % m);
            spawner->TheCar = TrafficTemplates::Cars();
            spawner->CopCar = TrafficTemplates::CopCars();
            spawner->TheDriver = TrafficTemplates::Driver();
            spawner->TheCop = TrafficTemplates::CopDriver();
            spawner->MinDist = TrafficBuilder::kCarMinDist;
            spawner->MaxDist = TrafficBuilder::kCarMaxDist;
            // Fixed at build time: four vehicles counted here give a cap of 10.
            spawner->MaxCars = static_cast<float>(VehiclesNear(s, forward[i]) + TrafficBuilder::kTrafficCars);
        }
    }
}

void WalkSpawners(Scene& s, const WorldLayout& w, Transform& group) {
    for (const SpawnArea& a : w.spawnAreas) {
        if (a.kind != SpawnArea::Kind::Pedestrians) continue;
        const WaypointLoop& loop = w.loops[static_cast<size_t>(a.loop)];
        const size_t n = loop.points.size();
        if (n < 3) continue;
        // Pace the pavement side through the spawn point, toward the next corner.
        const Vector3 at = loop.points[static_cast<size_t>(a.startIndex) % n];
        Vector3 along = loop.points[(static_cast<size_t>(a.startIndex) + 1) % n] - at;
        along.y = 0;
        // Two points less than a metre apart on the ground plane give no usable direction, so the
        // area gets no spawner.
        if (along.magnitude() < 1) continue;
        along = along.normalized();
        GameObject* go = s.Create(fmt::format("NPCSpawner {}", loop.name), &group);
        go->transform().SetPosition(at);
        auto* spawner = go->AddComponent<NPCSpawner>();
        std::vector<Vector3> stretch;
        // Four points at -15, -5, 5 and 15 m along the pavement, centred on the spawn point.
        for (float t : {-1.f, -1.f / 3, 1.f / 3, 1.f}) stretch.push_back(at + along * (t * TrafficBuilder::kWalkHalf));
        spawner->Path = Route(s, go->transform(), "Path", stretch, false);
        spawner->People = TrafficTemplates::Pedestrians();
        spawner->Cop = TrafficTemplates::Officers();
        spawner->MinDist = TrafficBuilder::kWalkMinDist;
        spawner->MaxDist = TrafficBuilder::kWalkMaxDist;
        spawner->MaxPeople = TrafficBuilder::kMaxPeople;
    }
}

}  // namespace

void TrafficBuilder::Build(Scene& scene, const WorldLayout& w) {
    Transform* group = &scene.Create("TrafficSpawners")->transform();
    CarSpawners(scene, w, *group);
    WalkSpawners(scene, w, *group);
}

}  // namespace isles
