// The hull boat's water forces (the hull cut against a swell and the forces of every submerged
// triangle, as one physics step does them) and the sea tiles' worker job and upload.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "water/BoatPhysics.h"
#include "water/EndlessWaterSquare.h"
#include "water/WaterController.h"
#include "world/templates/HullBoatTemplate.h"

namespace isles {
namespace {

WaveShape Swell() {
    WaveShape w;
    w.amplitude = 0.3f;
    w.wavelength = 26;
    w.speed = 3;
    return w;
}

struct HullOnTheSea {
    Engine engine;
    Hullsim::BoatPhysics* boat = nullptr;

    HullOnTheSea() {
        engine.AddSystem(std::make_unique<PhysicsWorld>());
        engine.scene().Create("Water")->AddComponent<WaterController>()->waves = Swell();
        GameObject* hull = HullBoatTemplate::Build(engine.scene());
        hull->transform().SetPositionAndRotation({3, 0.05f, -2}, Quaternion::Euler(4, 30, 6));
        boat = hull->GetComponent<Hullsim::BoatPhysics>();
        boat->boatRB->velocity = {2, 0.1f, 0.5f};
        boat->boatRB->angularVelocity = {0.1f, 0.05f, 0.2f};
        engine.Step(0.02f);
    }
};

// What one physics step costs the boat: the cut of its ~500 triangles and the forces of every
// submerged one (the cut runs once a frame, the forces every step; a frame of one step does both).
void BM_HullCutAndForces(benchmark::State& state) {
    HullOnTheSea sea;
    Hullsim::ModifyBoatMesh& cutter = *sea.boat->modifyBoatMesh;
    float t = 0;
    for (auto _ : state) {
        cutter.GenerateUnderwaterMesh(t);
        sea.boat->AddUnderWaterForces();
        benchmark::DoNotOptimize(sea.boat->lastForces());
        t += 0.02f;
    }
    state.counters["hull_triangles"] = static_cast<double>(cutter.boatTriangles.size() / 3);
    state.counters["submerged"] = static_cast<double>(cutter.underWaterTriangleData.size());
}
BENCHMARK(BM_HullCutAndForces)->Unit(benchmark::kMicrosecond);

// The frame's display of the submerged part, on top of the cut.
void BM_HullUnderWaterDisplay(benchmark::State& state) {
    HullOnTheSea sea;
    Hullsim::ModifyBoatMesh& cutter = *sea.boat->modifyBoatMesh;
    cutter.GenerateUnderwaterMesh(0);
    Mesh shown;
    for (auto _ : state) {
        cutter.DisplayMesh(shown, "UnderWater Mesh", cutter.underWaterTriangleData);
        benchmark::DoNotOptimize(shown.vertices.data());
    }
}
BENCHMARK(BM_HullUnderWaterDisplay)->Unit(benchmark::kMicrosecond);

struct SeaTiles {
    Engine engine;
    EndlessWaterSquare* sea = nullptr;

    SeaTiles() {
        engine.scene().Create("Water")->AddComponent<WaterController>()->waves = Swell();
        GameObject* boat = engine.scene().Create("Boat");
        sea = engine.scene().Create("Sea")->AddComponent<EndlessWaterSquare>();
        sea->boatObj = boat;
        engine.Step(1.f / 60);
    }
};

// One worker job with the default tiles (161² + 8 × 33² vertices) over a swell.
void BM_SeaWorkerJob(benchmark::State& state) {
    SeaTiles tiles;
    std::vector<WaterSquare> squares = tiles.sea->waterSquares;
    float t = 0;
    for (auto _ : state) {
        Vector3 at = EndlessWaterSquare::ComputeHeights(squares, {t * 3, 0, t}, 0, 5, Swell(), t);
        benchmark::DoNotOptimize(at);
        benchmark::DoNotOptimize(squares[0].vertices.data());
        t += 0.05f;
    }
}
BENCHMARK(BM_SeaWorkerJob)->Unit(benchmark::kMicrosecond);

// The main thread's share: copying a finished batch into the nine meshes with their normals.
void BM_SeaUpload(benchmark::State& state) {
    SeaTiles tiles;
    for (auto _ : state) {
        for (WaterSquare& square : tiles.sea->waterSquares) {
            Mesh* mesh = square.mesh();
            mesh->vertices = square.vertices;
            mesh->RecalculateNormals();
            mesh->RecalculateBounds();
        }
        benchmark::DoNotOptimize(tiles.sea->waterSquares[0].mesh()->normals.data());
    }
}
BENCHMARK(BM_SeaUpload)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace isles
BENCHMARK_MAIN();
