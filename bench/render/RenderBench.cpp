// Frame rate of the island scene with 2,000 instanced props, terrain, sea and 50 overlay quads at
// 1280x720 offscreen. `bench_render --screenshots=DIR` writes the README images instead; the real
// game scene's case is in GameSceneBench.cpp.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "DemoScene.h"
#include "GameSceneBench.h"
#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/PostEffect.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

using namespace isles;

// Stand-in for the HUD: 50 translucent panels.
class Panels : public OverlaySource {
public:
    // Lays the panels out in five rows of ten. At a width of 1280 a column is 128 wide and its
    // panel 112, leaving 8 at each side.
    void BuildOverlay(OverlayDrawList& l, int w, int h) override {
        for (int i = 0; i < 50; ++i) {
            float x = static_cast<float>((i % 10) * w / 10 + 8), y = static_cast<float>((i / 10) * 40 + 8);
            // Taken before the four corners are appended, so the two triangles index this panel's
            // own vertices.
            auto base = static_cast<uint32_t>(l.vertices.size());
            for (auto [u, v] : {std::pair{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}})
                l.vertices.push_back({x + u * (w / 10.f - 16), y + v * 30, u, v, 20, 30, 50, 150});
            l.indices.insert(l.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        // One batch spans the whole index list, so the 50 panels cost a single draw of 300
        // indices.
        l.batches.push_back({0, 0, static_cast<uint32_t>(l.indices.size())});
        (void)h;
    }
};

// Sets up a fresh engine and scene for each call, so no quality level inherits objects from
// another. Setup and the first three frames stay outside the timed loop.
void RunFrames(benchmark::State& state, int quality) {
    Debug::SetConsoleFallback(false);
    Engine engine;
    auto rs = RenderSystem::CreateOffscreen(1280, 720);
    if (!rs) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    engine.AddSystem(std::move(rs));
    QualitySettings::SetQualityLevel(quality);
    bench::BuildDemoScene(engine.scene(), {.props = 2000});
    Panels panels;
    // The registry is given the address of a local, so it must be removed before this function
    // returns.
    OverlayRegistry::Add(&panels);
    for (int i = 0; i < 3; ++i) engine.Step(1.f / 60);  // uploads
    for (auto _ : state) engine.Step(1.f / 60);
    OverlayRegistry::Remove(&panels);
    auto* system = engine.GetSystem<RenderSystem>();
    // A rate counter divides the frame count by the measured time, which is wall time here because
    // the benchmark asks for real time.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["batches"] = system->stats().batches;
    state.counters["instances"] = system->stats().instances;
}

void BM_IslandFrame(benchmark::State& state) { RunFrames(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_IslandFrame)->Arg(0)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// Takes two views of one scene by moving its camera, and returns 0 only if both captures report
// success.
int WriteScreenshots(const std::string& dir) {
    Engine engine;
    auto rs = RenderSystem::CreateOffscreen(1280, 720);
    if (!rs) return 1;
    engine.AddSystem(std::move(rs));
    QualitySettings::SetQualityLevel(5);
    GameObject* cam = bench::BuildDemoScene(engine.scene(), {.props = 900});
    int ok = 0;
    auto shoot = [&](const std::string& name) {
        for (int i = 0; i < 3; ++i) engine.Step(1.f / 60);
        // This only places the request; the extra step after it gives the engine a frame in which
        // to serve it. The callback writes to the local count, so it has to run before this
        // function ends.
        ScreenCapture::CaptureScreenshot(dir + "/" + name, 1, [&](const CaptureResult& r) { ok += r.ok; });
        engine.Step(1.f / 60);
    };
    cam->transform().SetPosition({-330, 120, -420});
    cam->transform().LookAt({20, 0, -10});
    shoot("render-terrain.png");
    cam->transform().SetPosition({-95, 38, -190});
    cam->transform().LookAt({-30, 10, -80});
    shoot("render-scene.png");
    return ok == 2 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a driver already set in the environment. It has to come before any window
    // is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    for (int i = 1; i < argc; ++i) {
        // 14 and 18 are the lengths of the two prefixes, so the rest of the argument is the path.
        // These options are handled before the benchmark library parses the command line, and the
        // first match ends the program.
        if (std::strncmp(argv[i], "--screenshots=", 14) == 0) return WriteScreenshots(argv[i] + 14);
        if (std::strncmp(argv[i], "--game-screenshot=", 18) == 0) return bench::WriteGameScreenshot(argv[i] + 18);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
