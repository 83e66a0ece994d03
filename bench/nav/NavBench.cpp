// Navmesh build time for an island-sized world and the cost of path and agent queries on it.
// The world generator does not exist yet: the stand-in is a 2 km x 2 km heightfield at 4 m
// spacing (about 500k triangles) with rolling ground and a few hills steep enough to cut holes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

using namespace isles;

constexpr float kWorld = 2000;
constexpr float kSpacing = 4;

// An indexed triangle mesh: each three entries of indices name the corners of one triangle in
// vertices.
struct Terrain {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
};

// A pure function of x and z, so RandomPoint can put a point on the ground without searching the
// mesh. Between grid vertices the mesh is flat and may differ slightly from this value.
float Height(float x, float z) {
    struct Hill {
        float x, z, radius, height;
    };
    // Broad hills stay walkable; the narrow ones have flanks past 45 degrees.
    static const Hill hills[] = {{300, 400, 120, 60}, {1400, 500, 200, 90}, {900, 1300, 50, 60},
                                 {1600, 1600, 150, 70}, {500, 1500, 30, 35}, {1000, 900, 40, 45}};
    float h = 3 * std::sin(x * 0.01f) * std::cos(z * 0.013f) + 1.5f * std::sin(x * 0.037f + z * 0.021f);
    for (const Hill& hill : hills) {
        // Squared distance in units of the hill's radius. At one radius exp(-2) leaves about
        // 0.135, so a 60 m hill still adds about 8 m there. The steepest slope is about 1.21 *
        // height / radius: 0.61 for the 60 m hill of radius 120, 1.46 for the one of radius 50.
        const float d2 = ((x - hill.x) * (x - hill.x) + (z - hill.z) * (z - hill.z)) / (hill.radius * hill.radius);
        h += hill.height * std::exp(-d2 * 2);
    }
    return h;
}

// Built on the first call and then shared, so the benchmarks all work on the same ground and call
// this before their timed loops.
const Terrain& World() {
    static const Terrain terrain = [] {
        Terrain t;
        // One more vertex than cells: 2000 / 4 + 1 gives 501 per side, for 500 x 500 cells.
        const int n = static_cast<int>(kWorld / kSpacing) + 1;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) t.vertices.push_back({i * kSpacing, Height(i * kSpacing, j * kSpacing), j * kSpacing});
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i) {
                // Corners of one cell: b is the next vertex along x, c the next along z, d the one
                // opposite a. The first cell has a 0, b 1, c 501, d 502 and gives triangles
                // 0-501-502 and 0-502-1, both wound so that (c - a) x (d - a) points up.
                const int a = j * n + i, b = a + 1, c = a + n, d = c + 1;
                t.indices.insert(t.indices.end(), {a, c, d, a, d, b});
            }
        return t;
    }();
    return terrain;
}

// Built once with the default settings, on first use. Callers fetch it before their timed loop,
// which keeps the build out of their figures.
const std::shared_ptr<NavMesh>& WorldNavMesh() {
    static const std::shared_ptr<NavMesh> nav = NavMesh::Build(World().vertices, World().indices);
    return nav;
}

// Draws from a square of half-side range around the centre, not from a circle, and ignores the
// centre's height. Clamping moves points that fall outside onto the border: centre x 50 with a
// draw of -100 gives x 0.
Vector3 RandomPoint(std::mt19937& rng, Vector3 centre, float range) {
    std::uniform_real_distribution<float> d(-range, range);
    Vector3 p{std::clamp(centre.x + d(rng), 0.f, kWorld), 0, std::clamp(centre.z + d(rng), 0.f, kWorld)};
    p.y = Height(p.x, p.z);
    return p;
}

void BM_BuildNavMesh(benchmark::State& state) {
    const Terrain& t = World();
    NavMeshBuildSettings s;
    // Benchmark arguments are integers, so the cell size is passed in hundredths: 30 becomes 0.3.
    s.cellSize = static_cast<float>(state.range(0)) / 100;
    int tiles = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        auto nav = NavMesh::Build(t.vertices, t.indices, s);
        // A null mesh has to end the run before the dereferences below; the counters are then not
        // set.
        if (!nav) {
            state.SkipWithError("build failed");
            return;
        }
        tiles = nav->tileCount();
        bytes = nav->ToBytes().size();
    }
    state.counters["triangles"] = static_cast<double>(t.indices.size() / 3);
    state.counters["tiles"] = tiles;
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
// A single build per cell size, instead of repeating until the library's minimum time is reached.
BENCHMARK(BM_BuildNavMesh)->Arg(30)->Arg(50)->Unit(benchmark::kSecond)->Iterations(1);

void BM_LoadNavMeshBytes(benchmark::State& state) {
    const std::string bytes = WorldNavMesh()->ToBytes();
    for (auto _ : state) benchmark::DoNotOptimize(NavMesh::FromBytes(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadNavMeshBytes)->Unit(benchmark::kMillisecond);

// A scene load that finds its navmesh in the cache: hash the geometry, read and check the file.
void BM_CacheHit(benchmark::State& state) {
    char pattern[] = "/tmp/isles-bench-nav-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const Terrain& t = World();
    // Fills the empty folder before timing starts, so that the calls in the loop can find an entry
    // for the same geometry and settings.
    NavMeshCache::LoadOrBuild(t.vertices, t.indices, {}, dir);
    for (auto _ : state) {
        // A miss would still return a usable mesh after a full build, so the result is also asked
        // where it came from.
        auto nav = NavMeshCache::LoadOrBuild(t.vertices, t.indices, {}, dir);
        if (!nav || !nav->loadedFromCache()) state.SkipWithError("cache missed");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CacheHit)->Unit(benchmark::kMillisecond);

// range(0): how far apart the ends may be, in metres.
void BM_PathQuery(benchmark::State& state) {
    const NavMesh& nav = *WorldNavMesh();
    const float range = static_cast<float>(state.range(0));
    std::mt19937 rng(7);
    std::vector<std::pair<Vector3, Vector3>> pairs;
    // The pairs are drawn up front so that random numbers and Height stay out of the timing. The
    // range applies to each axis, so with 50 the ends can be up to about 71 m apart on the
    // diagonal.
    for (int i = 0; i < 256; ++i) {
        Vector3 a = RandomPoint(rng, {kWorld / 2, 0, kWorld / 2}, kWorld / 2);
        pairs.push_back({a, RandomPoint(rng, a, range)});
    }
    NavMeshPath path;
    size_t i = 0, complete = 0;
    double corners = 0;
    for (auto _ : state) {
        const auto& [a, b] = pairs[i++ % pairs.size()];
        nav.FindPath(a, b, path);
        // Queries that end with another status still count towards the time, but lower the
        // percentage.
        complete += path.status == NavMeshPathStatus::PathComplete;
        corners += static_cast<double>(path.corners.size());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["complete%"] = 100.0 * static_cast<double>(complete) / static_cast<double>(state.iterations());
    state.counters["corners"] = corners / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PathQuery)->Arg(50)->Arg(300)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_SamplePosition(benchmark::State& state) {
    const NavMesh& nav = *WorldNavMesh();
    std::mt19937 rng(11);
    std::vector<Vector3> points;
    // Points are raised 1 m off the ground, so the query has to find the surface below them
    // instead of starting on it.
    for (int i = 0; i < 1024; ++i) points.push_back(RandomPoint(rng, {kWorld / 2, 0, kWorld / 2}, kWorld / 2) + Vector3{0, 1, 0});
    NavMeshHit hit;
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(nav.FindClosestPoint(points[i++ % points.size()], 3, hit));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SamplePosition)->Unit(benchmark::kMicrosecond);

// One engine frame with range(0) agents walking to destinations about 100 m away.
void BM_AgentsFrame(benchmark::State& state) {
    Engine engine;
    auto* system = engine.AddSystem(std::make_unique<NavigationSystem>());
    system->SetNavMesh(WorldNavMesh());
    std::mt19937 rng(3);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = engine.scene().Create("agent");
        go->transform().SetPosition(RandomPoint(rng, {kWorld / 2, 0, kWorld / 2}, 300));
        agents.push_back(go->AddComponent<NavMeshAgent>());
    }
    // Destinations are set once, before timing, so the loop measures agents under way and not
    // these requests.
    for (NavMeshAgent* a : agents) a->SetDestination(RandomPoint(rng, a->position(), 100));
    for (auto _ : state) engine.Step(1.f / 60.f);
    // The item rate is in agent frames: 100 agents give 100 items per engine step.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AgentsFrame)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
