// The minimap's main-thread cost per frame: whole frames of the islands drawn offscreen at
// quality 3, with the minimap camera on and off (Arg 1 / 0). The difference of the two CPU
// times (the benchmark thread's, so the GL driver's own threads are not counted) is the cost.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "core/GameManager.h"
#include "engine/core/Debug.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "support/TestWorld.h"
#include "world/scenes/WorldScenes.h"
#include "worldmap/MapCam.h"

namespace isles {
namespace {

void BM_GameFrameWithMiniMap(benchmark::State& state) {
    ScopedLogCapture quiet;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    QualitySettings::SetQualityLevel(3);
    testing::TestWorld world;
    auto rs = RenderSystem::CreateOffscreen(1280, 720);
    if (!rs) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    world.engine().AddSystem(std::move(rs));
    WorldOptions options;
    options.buildNavMesh = false;
    RegisterWorldScenes(world.engine(), options);
    if (!world.engine().LoadSceneImmediate(1)) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    world.Frames(90);
    MapCam* map = GameManager::Find()->MapCamera.get();
    const bool on = state.range(0) != 0;
    // Disabled views stay off: the rig neither moves nor switches its cameras back on.
    if (!on) {
        map->Disable = true;
        map->DisableCam();
    }
    for (auto _ : state) world.Frames(1);
    state.SetLabel(on ? "minimap on" : "minimap off");
}
BENCHMARK(BM_GameFrameWithMiniMap)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace isles

BENCHMARK_MAIN();
