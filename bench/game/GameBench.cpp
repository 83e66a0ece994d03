// Whole-game frame cost, headless with every system a headless run of the game has (drawing
// through the null backend, the UI): the default world with the game core, the player at the
// start, at 1x, 4x and 16x world size; the first frame; and one pass of the distance scheduler.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "core/GameManager.h"
#include "core/Optimisation.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "WorldScene.h"

namespace isles {
namespace {

// The world's game scene (it carries the game core and fills the scheduler's lists).
struct Game {
    explicit Game(int sizeFactor) {
        Prefs::SetStore(&prefs);
        Random::InitState(1);
        // The systems of a headless run of the game, in its order.
        AddGameSystems(engine, RenderSystem::CreateNull(1280, 720));
        Scene& scene = engine.scene();
        BuildBenchWorld(scene, sizeFactor);
        opt = scene.FindObjectOfType<Optimisation>(true);
    }
    ~Game() { Prefs::SetStore(nullptr); }
    MemoryPrefsStore prefs;
    Engine engine;
    Optimisation* opt = nullptr;
};

void BM_GameFrame(benchmark::State& state) {
    ScopedLogCapture quiet;
    Game game(static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) game.engine.Step(1.f / 60.f);  // settle: first passes, physics at rest
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        game.engine.Step(1.f / 60.f);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["objects"] = static_cast<double>(game.engine.scene().objectCount());
}
BENCHMARK(BM_GameFrame)->Arg(1)->Arg(4)->Arg(16)->Iterations(600)->Unit(benchmark::kMillisecond);

// The game scene's first frame (every Start runs) after the world build.
void BM_FirstFrame(benchmark::State& state) {
    ScopedLogCapture quiet;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        game->engine.Step(1.f / 60.f);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFrame)->Arg(1)->Arg(4)->Arg(16)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SchedulerPass(benchmark::State& state) {
    ScopedLogCapture quiet;
    Game game(static_cast<int>(state.range(0)));
    game.engine.Step(1.f / 60.f);
    for (auto _ : state) {
        game.opt->timestamp = -1;
        game.opt->ManualUpdate();
    }
    state.counters["vehicles"] = static_cast<double>(game.opt->Vehicles.size());
}
BENCHMARK(BM_SchedulerPass)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace isles

BENCHMARK_MAIN();
