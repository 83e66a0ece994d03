/*
 * Builds one road graph out of a town grid, a ring, two links, an airfield circuit and a cay
 * circuit, then derives routes and spawn areas from it. Roads refer to nodes by index, and the
 * index lists in the shared context let later steps join earlier roads. Node heights are settled
 * first, the terrain is carved to them afterwards, and loops copy the final positions. Lane stands
 * apart and shifts a finished loop sideways.
 */
#include "world/gen/RoadPlanner.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "world/gen/TerrainShaper.h"

namespace isles {
namespace {

constexpr float kLinkSpacing = 35.f;
constexpr float kMinRoadHeight = 2.6f;

int AddNode(RoadGraph& g, Vector3 p) {
    g.nodes.push_back(p);
    return static_cast<int>(g.nodes.size()) - 1;
}

// Edges and widths are parallel arrays, so both must grow together; CarveAll reads them by the
// same index.
void AddEdge(RoadGraph& g, int a, int b, float width) {
    g.edges.emplace_back(a, b);
    g.widths.push_back(width);
}

// Smooths the heights of a chain of nodes (closed or with fixed ends) so roads climb gently.
void SmoothHeights(RoadGraph& g, const std::vector<int>& chain, bool closed, int passes) {
    size_t n = chain.size();
    for (int pass = 0; pass < passes; ++pass) {
        // A pass reads only old heights and writes the new ones back at the end, so the result
        // does not depend on the direction of the chain. Heights 10, 20, 10 give 15 in the middle.
        std::vector<float> h(n);
        for (size_t i = 0; i < n; ++i) {
            bool end = !closed && (i == 0 || i + 1 == n);
            if (end) {
                h[i] = g.nodes[chain[i]].y;
                continue;
            }
            float prev = g.nodes[chain[(i + n - 1) % n]].y, next = g.nodes[chain[(i + 1) % n]].y;
            h[i] = 0.25f * prev + 0.5f * g.nodes[chain[i]].y + 0.25f * next;
        }
        // The floor applies to fixed ends as well, so an end below kMinRoadHeight is still raised.
        for (size_t i = 0; i < n; ++i) g.nodes[chain[i]].y = std::max(h[i], kMinRoadHeight);
    }
}

// Nodes every kLinkSpacing metres from node a to point b, joined by edges; the chain ends on
// `endNode` when one is given, else on a new node at b.
std::vector<int> LinkChain(GenContext& ctx, int a, Vector2 b, float width, int endNode = -1) {
    RoadGraph& g = ctx.layout.roads;
    // A copy, since adding nodes may move the storage of g.nodes.
    Vector2 a2{g.nodes[a].x, g.nodes[a].z};
    // 100 m gives 3 steps of about 33 m; at least one step keeps the division valid when both
    // points coincide.
    int steps = std::max(1, static_cast<int>(std::ceil(Vector2::Distance(a2, b) / kLinkSpacing)));
    std::vector<int> chain{a};
    for (int i = 1; i <= steps; ++i) {
        Vector2 p = Vector2::Lerp(a2, b, static_cast<float>(i) / steps);
        // Reusing endNode makes the roads share a node; it keeps its own position and height, so b
        // should match it.
        int node = (i == steps && endNode >= 0) ? endNode : AddNode(g, {p.x, std::max(ctx.Height(p), kMinRoadHeight), p.y});
        AddEdge(g, chain.back(), node, width);
        chain.push_back(node);
    }
    return chain;
}

int NearestOf(const RoadGraph& g, const std::vector<int>& nodes, Vector2 p) {
    int best = nodes.front();
    float bestD = Mathf::Infinity;
    for (int n : nodes) {
        float d = Vector2::Distance({g.nodes[n].x, g.nodes[n].z}, p);
        if (d < bestD) bestD = d, best = n;
    }
    return best;
}

WaypointLoop LoopOf(const RoadGraph& g, std::string name, RouteUse use, const std::vector<int>& nodes) {
    WaypointLoop loop{std::move(name), use, {}};
    // Positions are copied, so later changes to the nodes do not reach the loop.
    for (int n : nodes) loop.points.push_back(g.nodes[n]);
    return loop;
}

}  // namespace

void RoadPlanner::Plan(GenContext& ctx) {
    PlanTown(ctx);
    PlanRing(ctx);
    // Joins nodes of the town and the ring, so both must exist by now.
    PlanLinks(ctx);
    PlanAirfield(ctx);
    PlanCay(ctx);
    // Waits for the last edge, so no node height is sampled from ground already cut by these
    // roads.
    CarveAll(ctx);
    PlanLoops(ctx);
    PlanSpawnAreas(ctx);
}

void RoadPlanner::PlanTown(GenContext& ctx) {
    WorldLayout& w = ctx.layout;
    RoadSystems& rs = ctx.roads;
    rs.townColumns = 4;
    rs.townRows = 4;
    rs.blockPitch = 90;
    for (int j = 0; j <= rs.townRows; ++j)
        for (int i = 0; i <= rs.townColumns; ++i)
            rs.townNodes.push_back(AddNode(w.roads, {w.town.min.x + i * rs.blockPitch, w.townHeight,
                                                     w.town.min.y + j * rs.blockPitch}));
    auto node = [&](int i, int j) { return rs.townNodes[j * (rs.townColumns + 1) + i]; };
    for (int j = 0; j <= rs.townRows; ++j)
        for (int i = 0; i <= rs.townColumns; ++i) {
            // Each crossing links only towards +x and +z, which adds a street piece once; 4 by 4
            // blocks give 40 edges.
            if (i < rs.townColumns) AddEdge(w.roads, node(i, j), node(i + 1, j), kStreetWidth);
            if (j < rs.townRows) AddEdge(w.roads, node(i, j), node(i, j + 1), kStreetWidth);
        }
}

void RoadPlanner::PlanRing(GenContext& ctx) {
    RoadGraph& g = ctx.layout.roads;
    const IslandShape& main = ctx.shapes[kMainIsland];
    constexpr int kNodes = 64;
    for (int k = 0; k < kNodes; ++k) {
        float heading = 360.f * k / kNodes;
        Vector2 dir = HeadingDir(heading);
        // CoastRadius uses only the direction of its argument, so any point along dir will do. The
        // factor 0.8 keeps the ring a fifth of the way inland.
        Vector2 p = main.params().center + dir * (0.8f * main.CoastRadius(main.params().center + dir));
        ctx.roads.ring.push_back(AddNode(g, {p.x, std::max(ctx.Height(p), kMinRoadHeight), p.y}));
    }
    SmoothHeights(g, ctx.roads.ring, true, 12);
    for (int k = 0; k < kNodes; ++k) AddEdge(g, ctx.roads.ring[k], ctx.roads.ring[(k + 1) % kNodes], kRingWidth);
}

void RoadPlanner::PlanLinks(GenContext& ctx) {
    RoadGraph& g = ctx.layout.roads;
    RoadSystems& rs = ctx.roads;
    const IslandShape& main = ctx.shapes[kMainIsland];
    auto townNode = [&](int i, int j) { return rs.townNodes[j * (rs.townColumns + 1) + i]; };

    // South: from the town's south side down to the ring road, then on to the harbour.
    int from = townNode(rs.townColumns / 2, 0);
    Vector2 fromP{g.nodes[from].x, g.nodes[from].z};
    // Aiming 2000 m south of the town makes the search favour the ring's southern side over nodes
    // merely close to the town.
    int ringSouth = NearestOf(g, rs.ring, fromP + Vector2{0, -2000});
    std::vector<int> south = LinkChain(ctx, from, {g.nodes[ringSouth].x, g.nodes[ringSouth].z}, kStreetWidth, ringSouth);
    Vector2 coast = main.CoastPoint(HeadingOf({g.nodes[ringSouth].x - main.params().center.x,
                                               g.nodes[ringSouth].z - main.params().center.y}));
    Vector2 ringP{g.nodes[ringSouth].x, g.nodes[ringSouth].z};
    Vector2 harbour = coast + (ringP - coast).normalized() * 45.f;
    std::vector<int> toHarbour = LinkChain(ctx, ringSouth, harbour, kStreetWidth);
    // Starts at 1 because the first entry is ringSouth, already the last node of south.
    for (size_t i = 1; i < toHarbour.size(); ++i) south.push_back(toHarbour[i]);
    rs.harbourNode = south.back();
    // The ring node lies inside this joined chain, so its height can move too; only the town and
    // harbour ends are held.
    SmoothHeights(g, south, false, 10);
    rs.southLink = south;

    // East: from the town's east side to the ring road.
    int east = townNode(rs.townColumns, rs.townRows / 2);
    Vector2 eastP{g.nodes[east].x, g.nodes[east].z};
    int ringEast = NearestOf(g, rs.ring, eastP + Vector2{2000, 0});
    std::vector<int> eastChain = LinkChain(ctx, east, {g.nodes[ringEast].x, g.nodes[ringEast].z}, kStreetWidth, ringEast);
    // Here the ring node is an end and keeps its height.
    SmoothHeights(g, eastChain, false, 10);
    rs.eastLink = eastChain;
}

void RoadPlanner::PlanAirfield(GenContext& ctx) {
    WorldLayout& w = ctx.layout;
    Rect r{w.runway.min - Vector2{50, 40}, w.runway.max + Vector2{50, 160}};
    std::vector<Vector2> corners{{r.min.x, r.min.y}, {r.max.x, r.min.y}, {r.max.x, r.max.y}, {r.min.x, r.max.y}};
    for (size_t k = 0; k < corners.size(); ++k) {
        Vector2 a = corners[k], b = corners[(k + 1) % corners.size()];
        int steps = std::max(1, static_cast<int>(std::ceil(Vector2::Distance(a, b) / 60.f)));
        // i stops before steps because the next side starts with that corner; otherwise corners
        // would appear twice.
        for (int i = 0; i < steps; ++i) {
            Vector2 p = Vector2::Lerp(a, b, static_cast<float>(i) / steps);
            ctx.roads.airfield.push_back(AddNode(w.roads, {p.x, w.runwayHeight, p.y}));
        }
    }
    size_t n = ctx.roads.airfield.size();
    for (size_t k = 0; k < n; ++k) AddEdge(w.roads, ctx.roads.airfield[k], ctx.roads.airfield[(k + 1) % n], kStreetWidth);
}

void RoadPlanner::PlanCay(GenContext& ctx) {
    RoadGraph& g = ctx.layout.roads;
    const IslandShape& cay = ctx.shapes[kPalmCay];
    constexpr int kNodes = 24;
    for (int k = 0; k < kNodes; ++k) {
        Vector2 dir = HeadingDir(360.f * k / kNodes);
        Vector2 p = cay.params().center + dir * (0.62f * cay.CoastRadius(cay.params().center + dir));
        ctx.roads.cay.push_back(AddNode(g, {p.x, std::max(ctx.Height(p), kMinRoadHeight), p.y}));
    }
    SmoothHeights(g, ctx.roads.cay, true, 8);
    for (int k = 0; k < kNodes; ++k) AddEdge(g, ctx.roads.cay[k], ctx.roads.cay[(k + 1) % kNodes], 8.f);
}

void RoadPlanner::CarveAll(GenContext& ctx) {
    RoadGraph& g = ctx.layout.roads;
    for (size_t e = 0; e < g.edges.size(); ++e) {
        Vector3 a = g.nodes[g.edges[e].first], b = g.nodes[g.edges[e].second];
        TerrainShaper::Carve(ctx, a, b, g.widths[e] * 0.5f);
        // An 8 m wide road passes 4 to Carve and 8 here, which leaves a 4 m margin beside it.
        ctx.TakeSegment({a.x, a.z}, {b.x, b.z}, g.widths[e] * 0.5f + 4);
    }
}

void RoadPlanner::PlanLoops(GenContext& ctx) {
    WorldLayout& w = ctx.layout;
    RoadSystems& rs = ctx.roads;
    auto townNode = [&](int i, int j) { return rs.townNodes[j * (rs.townColumns + 1) + i]; };
    // Perimeter of the grid cells [i0, i1] x [j0, j1], clockwise seen from above.
    auto perimeter = [&](int i0, int j0, int i1, int j1) {
        std::vector<int> nodes;
        // Each side leaves out its far corner, which the next one adds, so the whole town gives 16
        // distinct nodes.
        for (int i = i0; i < i1; ++i) nodes.push_back(townNode(i, j0));
        for (int j = j0; j < j1; ++j) nodes.push_back(townNode(i1, j));
        for (int i = i1; i > i0; --i) nodes.push_back(townNode(i, j1));
        for (int j = j1; j > j0; --j) nodes.push_back(townNode(i0, j));
        return nodes;
    };
    int half = rs.townColumns / 2;
    w.loops.push_back(LoopOf(w.roads, "TownOuter", RouteUse::Traffic, perimeter(0, 0, rs.townColumns, rs.townRows)));
    w.loops.push_back(LoopOf(w.roads, "TownWest", RouteUse::Traffic, perimeter(0, 0, half, rs.townRows)));
    w.loops.push_back(LoopOf(w.roads, "TownEast", RouteUse::Traffic, perimeter(half, 0, rs.townColumns, rs.townRows)));
    w.loops.push_back(LoopOf(w.roads, "Ring", RouteUse::Traffic, rs.ring));
    // The same nodes as Ring, but PlanSpawnAreas gives AiRoute loops no spawn areas.
    w.loops.push_back(LoopOf(w.roads, "RingRoute", RouteUse::AiRoute, rs.ring));
    w.loops.push_back(LoopOf(w.roads, "AirfieldRoute", RouteUse::AiRoute, rs.airfield));
    w.loops.push_back(LoopOf(w.roads, "CayRoute", RouteUse::AiRoute, rs.cay));
    w.loops.push_back(LoopOf(w.roads, "TownRoute", RouteUse::AiRoute, perimeter(1, 1, rs.townColumns - 1, rs.townRows - 1)));

    // Pavements: round every block, inset from the street centre lines.
    const float in = kPavementOffset;
    for (int j = 0; j < rs.townRows; ++j)
        for (int i = 0; i < rs.townColumns; ++i) {
            Vector2 lo{w.town.min.x + i * rs.blockPitch + in, w.town.min.y + j * rs.blockPitch + in};
            Vector2 hi{w.town.min.x + (i + 1) * rs.blockPitch - in, w.town.min.y + (j + 1) * rs.blockPitch - in};
            Vector2 mid = (lo + hi) * 0.5f;
            std::vector<Vector2> pts{{lo.x, lo.y}, {mid.x, lo.y}, {hi.x, lo.y}, {hi.x, mid.y},
                                     {hi.x, hi.y}, {mid.x, hi.y}, {lo.x, hi.y}, {lo.x, mid.y}};
            WaypointLoop loop{fmt::format("Pavement{}{}", i, j), RouteUse::Pedestrian, {}};
            for (Vector2 p : pts) loop.points.push_back({p.x, w.townHeight, p.y});
            w.loops.push_back(std::move(loop));
        }
}

void RoadPlanner::PlanSpawnAreas(GenContext& ctx) {
    WorldLayout& w = ctx.layout;
    for (size_t l = 0; l < w.loops.size(); ++l) {
        const WaypointLoop& loop = w.loops[l];
        int n = static_cast<int>(loop.points.size());
        auto add = [&](SpawnArea::Kind kind, int index) {
            // Stores the loop's index, so w.loops must keep its order from here on.
            w.spawnAreas.push_back({kind, static_cast<int>(l), index, loop.points[index]});
        };
        if (loop.use == RouteUse::Traffic) {
            add(SpawnArea::Kind::Traffic, 0);
            // Halfway round the loop, counted in points: entry 32 of 64 on the ring, with police
            // at 16.
            add(SpawnArea::Kind::Traffic, n / 2);
            if (loop.name == "TownOuter" || loop.name == "Ring") add(SpawnArea::Kind::Police, n / 4);
        } else if (loop.use == RouteUse::Pedestrian && ctx.rng.Range(0, 2) == 0) {
            // Reached for about half of the pedestrian loops; the second draw happens only then,
            // so it shifts the random stream for later users.
            add(SpawnArea::Kind::Pedestrians, ctx.rng.Range(0, n));
        }
    }
}

std::vector<Vector3> RoadPlanner::Lane(const WaypointLoop& loop, bool reverse, float offset) {
    std::vector<Vector3> pts = loop.points;
    // Reversing the travel direction puts the same offset on the other side of the road.
    if (reverse) std::reverse(pts.begin(), pts.end());
    size_t n = pts.size();
    std::vector<Vector3> out(n);
    for (size_t i = 0; i < n; ++i) {
        // The line between both neighbours gives the direction at a corner; the modulo treats the
        // loop as closed.
        Vector3 prev = pts[(i + n - 1) % n], next = pts[(i + 1) % n];
        Vector3 dir = next - prev;
        // Flattened so the shift is horizontal and does not shrink on slopes.
        dir.y = 0;
        dir = dir.normalized();
        // Right of travel in a left-handed, y-up frame.
        Vector3 right{dir.z, 0, -dir.x};
        // Travelling along +z, an offset of 3 moves the point 3 towards +x; a negative offset
        // moves it left.
        out[i] = pts[i] + right * offset;
    }
    return out;
}

}  // namespace isles
