// Frame rate of the real game scene (the default world, the player at the start, the HUD) at
// 1280x720 in the offscreen window, over 900 frames at the default quality (shadows on).
// `bench_render --game-screenshot=FILE` writes one scripted frame of it instead.
#include "GameSceneBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/platform/FileIO.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Engine.h"
#include "../game/WorldScene.h"

namespace isles::bench {
namespace {

constexpr int kDefaultQuality = 3;

// The systems of the game in its order, drawing offscreen.
struct OffscreenGame {
    OffscreenGame() {
        Prefs::SetStore(&prefs);
        Random::InitState(1);
        QualitySettings::SetQualityLevel(kDefaultQuality);
        auto rs = RenderSystem::CreateOffscreen(1280, 720);
        if (!rs) return;
        renderer = rs.get();
        AddGameSystems(engine, std::move(rs));
        BuildBenchWorld(engine.scene(), 1);
    }
    ~OffscreenGame() { Prefs::SetStore(nullptr); }
    MemoryPrefsStore prefs;
    Engine engine;
    RenderSystem* renderer = nullptr;
};

void BM_GameSceneFrame(benchmark::State& state) {
    ScopedLogCapture quiet;
    OffscreenGame game;
    if (!game.renderer) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    for (int i = 0; i < 60; ++i) game.engine.Step(1.f / 60.f);  // uploads, first passes
    std::vector<double> ms;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        game.engine.Step(1.f / 60.f);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::sort(ms.begin(), ms.end());
    state.counters["fps"] = static_cast<double>(ms.size()) / seconds;
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["batches"] = game.renderer->stats().batches;
}
BENCHMARK(BM_GameSceneFrame)->Iterations(900)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int WriteGameScreenshot(const std::string& file) {
    OffscreenGame game;
    if (!game.renderer) return 1;
    for (int i = 0; i < 120; ++i) game.engine.Step(1.f / 60.f);
    // The live frame as the player sees it (a capture would redraw it at full detail).
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string png;
    if (!game.renderer->ReadLastFrame(rgba, w, h) || !ScreenCapture::EncodePng(rgba, w, h, png)) return 1;
    return FileIO::WriteFileAtomically(file, png) ? 0 : 1;
}

}  // namespace isles::bench
