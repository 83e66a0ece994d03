// The ghost's costs: recording one physics step of a real car, the file size of a minute of run,
// and drawing a ghost beside traffic against drawing one more car (1280x720 offscreen).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "progression/ghost/GhostCar.h"
#include "progression/ghost/GhostFile.h"
#include "progression/ghost/GhostRecorder.h"
#include "world/templates/VehicleTemplates.h"

namespace {

using namespace isles;

constexpr float kStep = 0.02f;

void BM_GhostRecordStep(benchmark::State& state) {
    Debug::SetConsoleFallback(false);
    Engine engine;
    GameObject* car = VehicleTemplates::BuildShape(engine.scene(), VehicleModel::SportsCar);
    GhostRecorder rec;
    rec.Begin("challenge-1", *car, 0.04f);
    float t = 0;
    for (auto _ : state) {
        t += kStep;
        car->transform().SetPosition({std::sin(t) * 10, 1, t * 30});
        rec.Step(t, kStep);
        // A new run every five minutes of driving keeps the sample list a run's size.
        if (t > 300) {
            rec.Begin("challenge-1", *car, 0.04f);
            t = 0;
        }
    }
}
BENCHMARK(BM_GhostRecordStep);

void BM_GhostFileMinute(benchmark::State& state) {
    Engine engine;
    GameObject* car = VehicleTemplates::BuildShape(engine.scene(), VehicleModel::SportsCar);
    GhostRecorder rec;
    rec.Begin("challenge-1", *car, 0.04f);
    for (int step = 1; step <= 3000; ++step) {
        car->transform().SetPosition({0, 1, step * 0.6f});
        rec.Step(step * kStep, kStep);
        if (step % 300 == 0) rec.Checkpoint(step * kStep);
    }
    const GhostRun run = rec.Finish(60);
    size_t bytes = 0;
    for (auto _ : state) bytes = GhostFile::Encode(run).size();
    state.counters["KB_per_minute"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_GhostFileMinute)->Unit(benchmark::kMicrosecond);

// Twelve parked cars down a street; arg 0 draws them alone, 1 adds a ghost of one of them,
// 2 adds a thirteenth car of a model already there (drawn in the same instanced batches),
// 3 one of a model not there yet (as a ghost's model usually is not).
void BM_DrawGhost(benchmark::State& state) {
    Debug::SetConsoleFallback(false);
    Engine engine;
    auto rs = RenderSystem::CreateOffscreen(1280, 720);
    if (!rs) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    engine.AddSystem(std::move(rs));
    Scene& scene = engine.scene();
    GameObject* sun = scene.Create("Sun");
    sun->transform().SetRotation(Quaternion::Euler({50, -30, 0}));
    sun->AddComponent<Light>();
    GameObject* ground = scene.Create("Ground");
    ground->AddComponent<MeshRenderer>(MeshFactory::Box({80, 0.2f, 200}), std::make_shared<Material>(Color::FromBytes(70, 72, 80)));
    const VehicleModel models[] = {VehicleModel::SportsCar, VehicleModel::Sedan, VehicleModel::Pickup, VehicleModel::Hatchback};
    auto park = [&](int i) {
        GameObject* car = VehicleTemplates::BuildShape(scene, models[i % 4]);
        car->transform().SetPosition({(i % 2 ? 4.f : -4.f), 0.1f, 8.f + 6 * static_cast<float>(i / 2)});
        return car;
    };
    GameObject* first = nullptr;
    for (int i = 0; i < 12; ++i) {
        GameObject* car = park(i);
        if (!first) first = car;
    }
    if (state.range(0) == 1) GhostCar::Build(scene, *first)->Show({{0, 0.1f, 14}, Quaternion::identity(), 30, 10});
    if (state.range(0) == 2) park(12)->transform().SetPosition({0, 0.1f, 14});
    if (state.range(0) == 3) VehicleTemplates::BuildShape(scene, VehicleModel::Van)->transform().SetPosition({0, 0.1f, 14});
    GameObject* cam = scene.Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPositionAndRotation({0, 4, -4}, Quaternion::Euler({12, 0, 0}));
    cam->AddComponent<Camera>();
    for (int i = 0; i < 3; ++i) engine.Step(1.f / 60);
    for (auto _ : state) engine.Step(1.f / 60);
    auto* system = engine.GetSystem<RenderSystem>();
    state.counters["batches"] = system->stats().batches;
    state.counters["instances"] = system->stats().instances;
}
BENCHMARK(BM_DrawGhost)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
