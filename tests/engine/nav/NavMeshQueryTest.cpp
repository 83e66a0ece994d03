/*
 * Checks what a built navmesh answers: paths, nearest points, the static queries that go through
 * the current engine, and which input the builder refuses. Each test builds a small world from
 * NavTestGeometry.h, asks its questions and compares the answers with distances worked out from
 * the layout. Most bounds leave some slack, because the mesh is made from voxels and kept back
 * from edges by the agent radius.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "NavTestGeometry.h"
#include "engine/core/Debug.h"
#include "engine/nav/NavigationSystem.h"
#include "support/TestWorld.h"

namespace isles {
namespace {

using testing::Build;
using testing::FloorWithWall;
using testing::TriMesh;
using testing::TwoIslands;

// Leaves out y, so a corner that lies slightly above or below the floor still counts as being at
// the point.
float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Where a segment crosses the plane z = 0, the x of the crossing; NaN when it does not cross.
float CrossingX(Vector3 a, Vector3 b) {
    // A point at exactly z = 0 counts as the positive side, so a path with a corner on the plane
    // is counted as crossing once, not twice.
    if ((a.z < 0) == (b.z < 0) || a.z == b.z) return NAN;
    // Linear interpolation to z = 0: from (10, -10) to (20, 10) in x and z the fraction is 10 /
    // 20, which gives x = 15.
    return a.x + (b.x - a.x) * (-a.z / (b.z - a.z));
}

TEST(NavMeshPath, GoesAroundAWall) {
    auto nav = Build(FloorWithWall());
    ASSERT_TRUE(nav);
    EXPECT_GT(nav->tileCount(), 1);  // 40 m spans two 38.4 m tiles each way
    const Vector3 from{0, 0, -10}, to{0, 0, 10};
    NavMeshPath path;
    ASSERT_TRUE(nav->FindPath(from, to, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // The start, at least one turn at the wall's end, and the target.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(FlatDistance(path.corners.front(), from), 0.1f);
    EXPECT_LT(FlatDistance(path.corners.back(), to), 0.1f);
    EXPECT_GT(path.Length(), 30.0f);  // straight through would be 20; around an end about 37
    int crossings = 0;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        float x = CrossingX(path.corners[i - 1], path.corners[i]);
        if (std::isnan(x)) continue;
        ++crossings;
        // The wall ends at x = 15 and -15, and the agent radius pushes the path out beyond that.
        EXPECT_GE(std::fabs(x), 15.4f) << "segment " << i << " passes through the wall";
    }
    // One crossing means the route rounds a single end of the wall and does not double back.
    EXPECT_EQ(crossings, 1);
}

TEST(NavMeshPath, CrossesTilesInAStraightLine) {
    TriMesh m;
    m.AddFloor(-50, -50, 50, 50);
    NavMeshBuildSettings s;
    s.tileSize = 64;  // 19.2 m tiles: 6 x 6
    auto nav = Build(m, s);
    ASSERT_TRUE(nav);
    // 100 m / 19.2 m is 5.2, so each side needs 6 tiles, the last one only partly filled.
    EXPECT_EQ(nav->tileCount(), 36);
    NavMeshPath path;
    ASSERT_TRUE(nav->FindPath({-45, 0, -45}, {45, 0, 45}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Only start and end remain: the tile borders along the diagonal must not leave corners in the
    // path.
    EXPECT_EQ(path.corners.size(), 2u);
    EXPECT_NEAR(path.Length(), 90 * std::sqrt(2.0f), 0.5f);
}

TEST(NavMeshPath, UnreachableTargetsAreReported) {
    auto nav = Build(TwoIslands());
    ASSERT_TRUE(nav);
    NavMeshPath path;
    // The other island: a partial path that ends at the near shore.
    ASSERT_TRUE(nav->FindPath({-10, 0, 0}, {10, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(path.corners.empty());
    // The shore is at x = -3 and the agent radius keeps the path short of it, so its end lies
    // between -4.5 and -3.
    EXPECT_LT(path.corners.back().x, -3.0f);
    EXPECT_GT(path.corners.back().x, -4.5f);
    // Open sea at either end: no path at all.
    EXPECT_FALSE(nav->FindPath({-10, 0, 0}, {0, 0, 0}, path));
    // The same path object held the partial route before, so a failed search has to reset it and
    // not leave old corners behind.
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
    // Here the start is off the navmesh, and in the next call it is not even a number.
    EXPECT_FALSE(nav->FindPath({100, 0, 100}, {-10, 0, 0}, path));
    EXPECT_FALSE(nav->FindPath({NAN, 0, 0}, {-10, 0, 0}, path));
}

TEST(NavMeshSample, FindsTheClosestPointWithinTheDistance) {
    auto nav = Build(FloorWithWall());
    ASSERT_TRUE(nav);
    struct Case {
        const char* what;
        Vector3 at;
        float maxDistance;
        bool hit;
    };
    const Case cases[] = {
        {"above the floor", {5, 1, 5}, 2, true},
        {"above the floor, too far", {5, 1, 5}, 0.5f, false},
        {"far outside", {100, 0, 100}, 2, false},
        {"inside the wall", {0, 1.5f, 0}, 5, true},
        {"zero distance", {5, 0, 5}, 0, false},
        {"infinite distance", {5, 3, 5}, Mathf::Infinity, true},
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        EXPECT_EQ(nav->FindClosestPoint(c.at, c.maxDistance, hit), c.hit) << c.what;
        // The flag inside the result has to agree with the return value, on a miss as well.
        EXPECT_EQ(hit.hit, c.hit) << c.what;
        // After a miss, position and distance are not checked.
        if (!c.hit) continue;
        EXPECT_LE(hit.distance, c.maxDistance) << c.what;
        EXPECT_NEAR(hit.distance, Vector3::Distance(hit.position, c.at), 1e-3f) << c.what;
        // For the point inside the wall, the wall's top at y = 3 is nearer than 5 m too. A height
        // near 0 shows that the narrow top got no navmesh.
        EXPECT_NEAR(hit.position.y, 0, 0.25f) << c.what;
        EXPECT_GE(std::fabs(hit.position.z), 0.95f) << c.what << ": the agent radius keeps points off the wall";
    }
}

// Goes through the states in order: no system, a system without a navmesh, a navmesh in place, and
// a new scene that drops it. Each step relies on the one before.
TEST(NavMeshSample, StaticQueriesUseTheCurrentEngine) {
    NavMeshHit hit;
    NavMeshPath path;
    testing::TestWorld w;
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 5}, 2, hit));  // no navigation system
    auto* system = w.engine().AddSystem(std::make_unique<NavigationSystem>());
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, -10}, {0, 0, 10}, path));  // no navmesh yet
    system->SetNavMesh(Build(FloorWithWall()));
    EXPECT_TRUE(NavMesh::SamplePosition({5, 1, 5}, 2, hit));
    EXPECT_TRUE(NavMesh::CalculatePath({0, 0, -10}, {0, 0, 10}, path));
    EXPECT_GT(path.Length(), 30.0f);
    w.engine().RegisterScene(1, "next", [](Scene&) {});
    w.engine().LoadSceneImmediate(1);  // the old scene's navmesh goes with it
    EXPECT_FALSE(system->navMesh());
    EXPECT_FALSE(NavMesh::SamplePosition({5, 1, 5}, 2, hit));
}

// Each case breaks one thing in a copy of a good world or its settings, so a refusal can be traced
// to that one fault.
TEST(NavMeshBuild, RefusesUnusableInput) {
    TriMesh good = FloorWithWall();
    struct Case {
        const char* what;
        TriMesh mesh;
        NavMeshBuildSettings settings;
    };
    std::vector<Case> cases;
    cases.push_back({"no triangles", TriMesh{}, {}});
    {
        TriMesh m = good;
        // Leaves 41 of the 42 indices, so the last triangle is one short.
        m.indices.pop_back();
        cases.push_back({"indices not in threes", m, {}});
    }
    {
        TriMesh m = good;
        // The first index out of range: the floor and the box have 28 vertices, so 27 is the last
        // good one.
        m.indices[4] = static_cast<int>(m.vertices.size());
        cases.push_back({"index past the vertices", m, {}});
    }
    {
        TriMesh m = good;
        m.indices[1] = -1;
        cases.push_back({"negative index", m, {}});
    }
    {
        TriMesh m = good;
        m.vertices[2].y = NAN;
        cases.push_back({"NaN vertex", m, {}});
    }
    {
        TriMesh m;
        // Valid triangles, but none that an agent could stand on, so the refusal must come from
        // the empty result and not from the input checks.
        m.AddQuad({0, 0, 0}, {0, 5, 0}, {5, 5, 0}, {5, 0, 0});
        cases.push_back({"only a vertical wall", m, {}});
    }
    NavMeshBuildSettings zeroCell;
    zeroCell.cellSize = 0;
    cases.push_back({"zero cell size", good, zeroCell});
    NavMeshBuildSettings vertical;
    vertical.agentMaxSlope = 90;
    cases.push_back({"slope of 90 degrees", good, vertical});
    NavMeshBuildSettings tinyTiles;
    tinyTiles.tileSize = 4;
    cases.push_back({"tiles below 16 voxels", good, tinyTiles});
    for (const Case& c : cases) {
        ScopedLogCapture log;
        EXPECT_FALSE(NavMesh::Build(c.mesh.vertices, c.mesh.indices, c.settings)) << c.what;
        // The caller only gets a null pointer, so the reason has to be in the log.
        EXPECT_GE(log.Count("NavMesh:"), 1) << c.what;
    }
}

TEST(NavMeshBuild, WalksEitherWindingAndRespectsSlope) {
    TriMesh flipped = FloorWithWall();
    // Swapping two corners of each triangle reverses its winding, so the floor's faces point the
    // other way.
    for (size_t i = 0; i < flipped.indices.size(); i += 3) std::swap(flipped.indices[i + 1], flipped.indices[i + 2]);
    ASSERT_TRUE(Build(flipped));
    NavMeshHit hit;
    EXPECT_TRUE(Build(flipped)->FindClosestPoint({5, 0.5f, 5}, 1, hit));

    TriMesh ramp;  // 30 degrees
    // Rises 20 * tan(30 degrees), about 11.5 m, over a run of 20 m. The default slope limit has to
    // accept it and a limit of 25 degrees has to leave nothing walkable.
    ramp.AddQuad({0, 0, 0}, {0, 0, 20}, {20, 20 * std::tan(30 * Deg2Rad), 20}, {20, 20 * std::tan(30 * Deg2Rad), 0});
    NavMeshBuildSettings gentle;
    gentle.agentMaxSlope = 25;
    ScopedLogCapture log;
    EXPECT_TRUE(Build(ramp));
    EXPECT_FALSE(Build(ramp, gentle));
}

}  // namespace
}  // namespace isles
