#include "world/gen/CoursePlanner.h"

#include <algorithm>
#include <cmath>

#include "world/gen/RoadRouter.h"

namespace isles {
namespace {

constexpr float kWaterDepth = -1.5f;   // deepest ground a sea course may pass over
constexpr float kAirClearance = 35.f;  // air checkpoints sit this high above the ground below

float Yaw(Vector3 from, Vector3 to) { return HeadingOf({to.x - from.x, to.z - from.z}); }

// Entry marker beside and behind the start, so the player drives up to it on the same road.
Pose EntryNear(const Pose& start, float side) {
    Vector2 fwd = HeadingDir(start.yaw);
    Vector3 p = start.position + Vector3{-fwd.x * 18 + fwd.y * side, 0, -fwd.y * 18 - fwd.x * side};
    return {p, start.yaw};
}

void FaceAlong(Course& c) {
    for (size_t i = 0; i < c.checkpoints.size(); ++i) {
        Vector3 from = i == 0 ? c.start.position : c.checkpoints[i - 1].position;
        c.checkpoints[i].yaw = Yaw(from, c.checkpoints[i].position);
    }
    if (!c.checkpoints.empty()) c.start.yaw = Yaw(c.start.position, c.checkpoints[0].position);
}

float PolyLength(const Course& c) {
    float total = 0;
    Vector3 prev = c.start.position;
    for (const Pose& p : c.checkpoints) total += Vector3::Distance(prev, p.position), prev = p.position;
    return total;
}

constexpr float kLegDeviation = 3.5f;  // how far a road may stray from the straight leg over it (m)
constexpr float kHalfCar = 1.f;        // a leg keeps this far from any building (m)
constexpr int kMostCheckpoints = 20;   // what a course may have at most

// Whether the segment a-b in x-z passes within kHalfCar of a building's footprint.
bool CrossesBuilding(Vector3 a, Vector3 b, const Building& house) {
    const Quaternion toLocal = Quaternion::Euler(0, -house.yaw, 0);
    const Vector3 la = toLocal * (a - house.position), lb = toLocal * (b - house.position);
    const float half[2] = {house.size.x * 0.5f + kHalfCar, house.size.z * 0.5f + kHalfCar};
    const float from[2] = {la.x, la.z}, to[2] = {lb.x, lb.z};
    float t0 = 0, t1 = 1;
    for (int axis = 0; axis < 2; ++axis) {
        const float d = to[axis] - from[axis];
        if (std::fabs(d) < 1e-6f) {
            if (std::fabs(from[axis]) > half[axis]) return false;
            continue;
        }
        float enter = (-half[axis] - from[axis]) / d, exit = (half[axis] - from[axis]) / d;
        if (enter > exit) std::swap(enter, exit);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, exit);
        if (t0 > t1) return false;
    }
    return true;
}

bool ClearOfBuildings(const std::vector<Building>& buildings, Vector3 a, Vector3 b) {
    return std::none_of(buildings.begin(), buildings.end(), [&](const Building& h) { return CrossesBuilding(a, b, h); });
}

float DistanceToSegment2D(Vector3 p, Vector3 a, Vector3 b) {
    const Vector2 ab{b.x - a.x, b.z - a.z}, ap{p.x - a.x, p.z - a.z};
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    const float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.f, 1.f) : 0.f;
    return Vector2::Distance({a.x + ab.x * t, a.z + ab.y * t}, {p.x, p.z});
}

// How far the road from route[from] to route[to] strays from the straight line between them.
float Deviation(const RoadGraph& g, const std::vector<int>& route, int from, int to) {
    float most = 0;
    for (int k = from + 1; k < to; ++k)
        most = std::max(most, DistanceToSegment2D(g.nodes[route[k]], g.nodes[route[from]], g.nodes[route[to]]));
    return most;
}

// Route indices where the legs end. Every leg runs along the road, within its paving (a
// checkpoint at each corner and along bends), and never across a building, so a vehicle that
// keeps to the legs keeps to the road; short courses get their longest legs split until there
// are `count`.
std::vector<int> LegEnds(const RoadGraph& g, const std::vector<Building>& buildings, const std::vector<int>& route, int count) {
    const int last = static_cast<int>(route.size()) - 1;
    auto node = [&](int i) { return g.nodes[route[i]]; };
    std::vector<int> ends;
    for (int from = 0; from < last;) {
        int to = from + 1;
        while (to < last && Deviation(g, route, from, to + 1) <= kLegDeviation && ClearOfBuildings(buildings, node(from), node(to + 1)))
            ++to;
        ends.push_back(to);
        from = to;
    }
    while (static_cast<int>(ends.size()) < count) {
        int widest = -1, gap = 1;
        for (size_t i = 0; i < ends.size(); ++i) {
            const int from = i == 0 ? 0 : ends[i - 1];
            if (ends[i] - from > gap) gap = ends[i] - from, widest = static_cast<int>(i);
        }
        if (widest < 0) break;
        const int from = widest == 0 ? 0 : ends[widest - 1];
        ends.insert(ends.begin() + widest, from + gap / 2);
    }
    return ends;
}

// A road course through `route` (consecutive nodes joined by edges), with at least `count`
// checkpoints and a checkpoint wherever the road turns. A road too winding for the checkpoint
// limit ends at the limit's last checkpoint: a leg cut straight across its bends would leave it.
void RoadCourse(GenContext& ctx, std::string name, VehicleKind kind, std::vector<int> route, int count) {
    const RoadGraph& g = ctx.layout.roads;
    std::vector<int> ends = LegEnds(g, ctx.layout.buildings, route, count);
    if (static_cast<int>(ends.size()) > kMostCheckpoints) {
        ends.resize(kMostCheckpoints);
        route.resize(static_cast<size_t>(ends.back()) + 1);
    }
    Course c;
    c.number = static_cast<int>(ctx.layout.courses.size()) + 1;
    c.name = std::move(name);
    c.medium = CourseMedium::Road;
    c.vehicleKind = kind;
    c.start = {g.nodes[route[0]] + Vector3{0, 0.3f, 0}, Yaw(g.nodes[route[0]], g.nodes[route[1]])};
    for (int end : ends) c.checkpoints.push_back({g.nodes[route[end]] + Vector3{0, 0.3f, 0}, 0});
    FaceAlong(c);
    c.entry = EntryNear(c.start, 4);
    c.entry.position.y = g.nodes[route[0]].y + 0.3f;
    RoadRouter router(g);
    CoursePlanner::Rate(c, router.Length(route));
    ctx.layout.courses.push_back(std::move(c));
}

// Nodes of a closed chain from index `from`, `steps` nodes on (wrapping).
std::vector<int> Around(const std::vector<int>& chain, int from, int steps) {
    std::vector<int> out;
    int n = static_cast<int>(chain.size());
    for (int i = 0; i <= steps; ++i) out.push_back(chain[((from + i) % n + n) % n]);
    return out;
}

std::vector<int> TownWalk(GenContext& ctx, int startNode, int steps) {
    const RoadGraph& g = ctx.layout.roads;
    std::vector<bool> town(g.nodes.size(), false);
    for (int t : ctx.roads.townNodes) town[t] = true;
    std::vector<std::vector<int>> next(g.nodes.size());
    for (auto [a, b] : g.edges)
        if (town[a] && town[b]) next[a].push_back(b), next[b].push_back(a);
    std::vector<int> walk{startNode};
    int prev = -1;
    for (int i = 0; i < steps; ++i) {
        std::vector<int> options;
        for (int v : next[walk.back()])
            if (v != prev) options.push_back(v);
        prev = walk.back();
        walk.push_back(options[ctx.rng.Range(0, static_cast<int>(options.size()))]);
    }
    return walk;
}

bool OverWater(const GenContext& ctx, Vector3 a, Vector3 b) {
    float len = Vector3::Distance(a, b);
    for (float t = 0; t <= len; t += 5)
        if (ctx.Height(Vector2::Lerp({a.x, a.z}, {b.x, b.z}, t / len)) > kWaterDepth) return false;
    return true;
}

// A sea course round an island: points offshore, pushed out until every leg is over water.
void SeaCourse(GenContext& ctx, std::string name, VehicleKind kind, int island, float offshore, int count) {
    const IslandShape& s = ctx.shapes[island];
    Course c;
    c.number = static_cast<int>(ctx.layout.courses.size()) + 1;
    c.name = std::move(name);
    c.medium = CourseMedium::Water;
    c.vehicleKind = kind;
    float first = ctx.rng.Range(0.f, 360.f);
    std::vector<Vector3> pts;
    for (int k = 0; k <= count; ++k) {
        float heading = first + 360.f * k / count * 0.92f;
        Vector2 dir = HeadingDir(heading);
        float r = s.CoastRadius(s.params().center + dir) + offshore;
        pts.push_back({s.params().center.x + dir.x * r, 0, s.params().center.y + dir.y * r});
    }
    // Push points out until each leg and its neighbours clear the shallows.
    for (int pass = 0; pass < 20; ++pass) {
        bool clean = true;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            if (OverWater(ctx, pts[i], pts[i + 1])) continue;
            clean = false;
            for (size_t j : {i, i + 1}) {
                Vector2 out = (Vector2{pts[j].x, pts[j].z} - s.params().center).normalized() * 25.f;
                pts[j] += Vector3{out.x, 0, out.y};
            }
        }
        if (clean) break;
    }
    c.start = {pts[0], 0};
    for (size_t i = 1; i < pts.size(); ++i) c.checkpoints.push_back({pts[i], 0});
    FaceAlong(c);
    c.entry = EntryNear(c.start, 10);
    c.entry.position.y = 0;
    CoursePlanner::Rate(c, PolyLength(c));
    ctx.layout.courses.push_back(std::move(c));
}

// Highest ground under a leg.
float GroundUnder(const GenContext& ctx, Vector3 a, Vector3 b) {
    float len = std::max(Vector3::Distance(a, b), 1.f), top = 0;
    for (float t = 0; t <= len; t += 5) top = std::max(top, ctx.Height(Vector2::Lerp({a.x, a.z}, {b.x, b.z}, t / len)));
    return top;
}

// An air course through waypoints in x-z; heights are raised to clear the ground under every leg.
void AirCourse(GenContext& ctx, std::string name, VehicleKind kind, Pose start, const std::vector<Vector2>& route,
               float minAltitude, float entryHeight) {
    Course c;
    c.number = static_cast<int>(ctx.layout.courses.size()) + 1;
    c.name = std::move(name);
    c.medium = CourseMedium::Air;
    c.vehicleKind = kind;
    c.start = start;
    std::vector<Vector3> pts;
    for (Vector2 p : route) pts.push_back({p.x, 0, p.y});
    for (size_t i = 0; i < pts.size(); ++i) {
        float top = ctx.Height({pts[i].x, pts[i].z});
        if (i > 0) top = std::max(top, GroundUnder(ctx, pts[i - 1], pts[i]));
        if (i + 1 < pts.size()) top = std::max(top, GroundUnder(ctx, pts[i], pts[i + 1]));
        pts[i].y = std::max(minAltitude, top + kAirClearance);
    }
    for (Vector3 p : pts) c.checkpoints.push_back({p, 0});
    FaceAlong(c);
    c.entry = EntryNear(c.start, 12);
    c.entry.position.y = entryHeight;
    CoursePlanner::Rate(c, PolyLength(c));
    ctx.layout.courses.push_back(std::move(c));
}

}  // namespace

float CoursePlanner::TypicalSpeed(VehicleKind kind) {
    switch (kind) {
        case VehicleKind::Car: return 22;
        case VehicleKind::Motorbike: return 20;
        case VehicleKind::Boat: return 16;
        case VehicleKind::Seaplane: return 38;
        case VehicleKind::Aeroplane: return 45;
        // The arcade helicopter tops out near 14 m/s; a rating above that no player could earn.
        case VehicleKind::Helicopter: return 13;
        default: return 15;
    }
}

void CoursePlanner::Rate(Course& course, float length) {
    float base = length / TypicalSpeed(course.vehicleKind);
    course.times[0] = std::ceil(base * 1.15f + 3);
    course.times[1] = std::ceil(course.times[0] * 1.3f);
    course.times[2] = std::ceil(course.times[0] * 1.7f);
    // Longer courses pay more; the tightest time pays most.
    float unit = std::max(100.f, std::round(length / 6 / 25) * 25);
    course.rewards[0] = unit * 3;
    course.rewards[1] = unit * 2;
    course.rewards[2] = unit;
}

void CoursePlanner::Plan(GenContext& ctx) {
    const RoadSystems& rs = ctx.roads;
    const WorldLayout& w = ctx.layout;
    auto townNode = [&](int i, int j) { return rs.townNodes[j * (rs.townColumns + 1) + i]; };
    int ringCount = static_cast<int>(rs.ring.size());

    RoadCourse(ctx, "Downtown Dash", VehicleKind::Car, TownWalk(ctx, townNode(1, 1), 22), 10);
    RoadCourse(ctx, "Ring Road Sprint", VehicleKind::Car, Around(rs.ring, ctx.rng.Range(0, ringCount), ringCount), 16);
    std::vector<int> harbourRun(rs.southLink.rbegin(), rs.southLink.rend());
    std::vector<int> tail = TownWalk(ctx, harbourRun.back(), 6);
    harbourRun.insert(harbourRun.end(), tail.begin() + 1, tail.end());
    RoadCourse(ctx, "Harbour Run", VehicleKind::Car, harbourRun, 8);
    RoadCourse(ctx, "Runway Rally", VehicleKind::Car, Around(rs.airfield, 0, static_cast<int>(rs.airfield.size())), 8);
    RoadCourse(ctx, "Cay Scramble", VehicleKind::Motorbike, Around(rs.cay, 0, static_cast<int>(rs.cay.size())), 8);

    // Bike tour: out of town east, round the ring to the south link, and back into town.
    std::vector<int> tour = rs.eastLink;
    int east = static_cast<int>(std::find(rs.ring.begin(), rs.ring.end(), rs.eastLink.back()) - rs.ring.begin());
    int south = 0;
    for (int n : rs.southLink)
        if (auto it = std::find(rs.ring.begin(), rs.ring.end(), n); it != rs.ring.end()) south = static_cast<int>(it - rs.ring.begin());
    int cw = ((south - east) % ringCount + ringCount) % ringCount;
    int step = cw <= ringCount / 2 ? 1 : -1;
    for (int i = ((east + step) % ringCount + ringCount) % ringCount; i != south; i = ((i + step) % ringCount + ringCount) % ringCount) tour.push_back(rs.ring[i]);
    auto southPos = std::find(rs.southLink.begin(), rs.southLink.end(), rs.ring[south]);
    for (auto it = std::make_reverse_iterator(southPos + 1); it != rs.southLink.rend(); ++it) tour.push_back(*it);
    RoadCourse(ctx, "Coast Road Tour", VehicleKind::Motorbike, tour, 14);

    SeaCourse(ctx, "Cay Circuit", VehicleKind::Boat, kPalmCay, 90, 10);
    SeaCourse(ctx, "Round the Isle", VehicleKind::Boat, kMainIsland, 160, 18);
    SeaCourse(ctx, "Volcano Lagoon", VehicleKind::Boat, kVolcanoIsland, 110, 10);

    // Air: over the town's roofs, round the volcano from the runway, and a seaplane tour.
    Vector2 tc = w.town.center();
    float roofs = 0;
    for (const Building& b : w.buildings) roofs = std::max(roofs, b.position.y + b.size.y);
    // A ring over the roofs, low enough for the arcade helicopter, whose lift fades with height,
    // and gentle enough at each checkpoint to be flown at its top speed.
    // The ring is entered at the point and in the direction that turn least after the leg from
    // the helipad.
    const Pose helipad = w.helipads.empty() ? Pose{} : w.helipads.front();
    const Vector2 pad{helipad.position.x, helipad.position.z};
    std::vector<Vector2> skyline;
    float gentlest = 1e9f;
    for (int first = 0; first < 10; ++first)
        for (int way : {1, -1}) {
            std::vector<Vector2> ring;
            for (int k = 0; k < 10; ++k) ring.push_back(tc + HeadingDir(36.f * (first + way * k)) * 110.f);
            const Vector2 in = ring[0] - pad, out = ring[1] - ring[0];
            const float turn = std::fabs(Mathf::DeltaAngle(HeadingOf(in), HeadingOf(out)));
            if (turn < gentlest) gentlest = turn, skyline = ring;
        }
    AirCourse(ctx, "Skyline", VehicleKind::Helicopter, helipad, skyline, roofs + 10, w.townHeight);

    Vector2 volcano = ctx.shapes[kVolcanoIsland].params().center;
    Vector2 runwayEnd{w.runway.max.x + 60, w.runway.center().y};
    std::vector<Vector2> flyby{runwayEnd + Vector2{250, 0}, runwayEnd + Vector2{300, 400}};
    for (int k = 0; k < 8; ++k) flyby.push_back(volcano + HeadingDir(90.f + 45.f * k) * 750.f);
    flyby.push_back(runwayEnd + Vector2{-300, 500});
    flyby.push_back(runwayEnd + Vector2{-500, 0});
    Pose runwayStart{{w.runway.min.x + 30, w.runwayHeight + 0.5f, w.runway.center().y}, 90};
    AirCourse(ctx, "Volcano Flyby", VehicleKind::Aeroplane, runwayStart, flyby, 120, w.runwayHeight);

    Vector2 harbour{w.lastBoatStart.position.x, w.lastBoatStart.position.z};
    Vector2 cay = ctx.shapes[kPalmCay].params().center, rock = ctx.shapes[kRockIslet].params().center;
    std::vector<Vector2> tourRoute{harbour + Vector2{0, -300}, (harbour + cay) * 0.5f + Vector2{0, -250}, cay + Vector2{-450, 0},
                                   cay + Vector2{0, -500}, cay + Vector2{500, 0}, (cay + rock) * 0.5f + Vector2{0, -300},
                                   rock + Vector2{0, -400}, rock + Vector2{-400, 0}, rock + Vector2{0, 400}, harbour + Vector2{-300, -200}};
    Pose seaStart{{harbour.x + 40, 0, harbour.y - 60}, 180};
    AirCourse(ctx, "Island Tour", VehicleKind::Seaplane, seaStart, tourRoute, 90, 0);
}

}  // namespace isles
