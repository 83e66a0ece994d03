// Generating the world and building the game scene at the three size factors, navmesh cache warm.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestWorld.h"
#include "world/gen/WorldGenerator.h"
#include "world/scenes/WorldScenes.h"

namespace isles {
namespace {

// Each pass starts from the same fixed seed, so a result varies with the size factor in Arg and
// not with the input.
void BM_GenerateLayout(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(WorldGenerator::Generate(WorldGenerator::kGameSeed, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_GenerateLayout)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_BuildGameScene(benchmark::State& state) {
    WorldOptions options;
    options.sizeFactor = static_cast<int>(state.range(0));
    // The folder name is fixed, so the warm-up build and the timed builds look for the navmesh in
    // the same place.
    options.navCacheFolder = (std::filesystem::temp_directory_path() / "isles-world-bench-navmesh").string();
    WorldBuildStats stats;
    {
        // Warm the navmesh cache outside the timing.
        testing::TestWorld warm;
        BuildGameScene(warm.scene(), options);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<testing::TestWorld>();
        world->engine().AddSystem(std::make_unique<PhysicsWorld>());
        world->engine().AddSystem(std::make_unique<NavigationSystem>());
        state.ResumeTiming();
        stats = BuildGameScene(world->scene(), options);
        state.PauseTiming();
        // The world is torn down while the timer is paused. Left to the end of the loop body, its
        // destructor would run after ResumeTiming and be counted as build time.
        world.reset();
        state.ResumeTiming();
    }
    // The counters describe the last pass only, because each build overwrites stats.
    state.counters["objects"] = static_cast<double>(stats.objects);
    state.counters["vehicles"] = static_cast<double>(stats.vehicles);
    state.counters["scenery"] = static_cast<double>(stats.sceneryItems);
    state.counters["coins"] = static_cast<double>(stats.coins);
    state.counters["navCached"] = stats.navMeshFromCache;
}
// The fixed count of three replaces the library's own choice, which repeats a benchmark until
// enough time has been measured.
BENCHMARK(BM_BuildGameScene)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace isles

BENCHMARK_MAIN();
