// The simulated helicopter's flight model: the forces one physics step computes (rotor, ground
// effect ray, tail rotor, pendulum, section drag), alone and as a whole step of its own scene
// with the physics world and the cockpit displays around it.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "helicopter/sim/EngineController.h"
#include "helicopter/sim/FlightControlsPhysicsController.h"
#include "helicopter/sim/RigidBodyController.h"
#include "helicopter/sim/SimulatedHelicopter.h"
#include "world/scenes/HeliSimScene.h"

namespace isles {
namespace {

constexpr float kStep = 0.02f;
constexpr int kGroundLayer = 3;

// A helicopter 6 m over flat ground (inside the ground-effect ray), moving forward and sinking.
struct HelicopterOverGround {
    Engine engine;
    rotorwing::SimulatedHelicopter heli;

    HelicopterOverGround() {
        engine.AddSystem(std::make_unique<PhysicsWorld>());
        GameObject* ground = engine.scene().Create("Ground");
        ground->layer = kGroundLayer;
        ground->transform().SetPosition({0, -5, 0});
        ground->AddComponent<BoxCollider>()->SetSize({2000, 10, 2000});
        GameObject* root = engine.scene().Create("Heli");
        root->transform().SetPosition({0, 6, 0});
        root->AddComponent<BoxCollider>()->SetSize({2, 2, 6});
        GameObject* hub = engine.scene().Create("Hub", &root->transform());
        hub->transform().SetLocalPosition({0, 2.5f, 0});
        rotorwing::SimulatedHelicopterParts parts;
        parts.mainRotor = &hub->transform();
        parts.terrainLayers = 1u << kGroundLayer;
        heli = rotorwing::ConfigureSimulatedHelicopter(*root, parts);
        engine.Step(kStep);
        heli.engine->actualEngineSpeed = heli.engine->calculatedEngineSpeed = 100;
        heli.physics->actualLift = heli.physics->desiredLift = 19750;  // collective centred
        root->GetComponent<Rigidbody>()->velocity = {1, -0.5f, 12};
    }
};

void BM_FlightModelForces(benchmark::State& state) {
    HelicopterOverGround h;
    for (auto _ : state) {
        h.heli.physics->FixedUpdate();
        h.heli.body->FixedUpdate();
        benchmark::DoNotOptimize(h.heli.physics->actualLift);
    }
    state.counters["ground_effect_N"] = h.heli.physics->groundEffectLift(h.heli.physics->actualLift);
}
BENCHMARK(BM_FlightModelForces)->Unit(benchmark::kMicrosecond);

// A whole frame of the simulation scene with the engine running on the pad: terrain, sea, the
// helicopter, both views and the display scheduler.
void BM_HeliSimSceneStep(benchmark::State& state) {
    Engine engine;
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    BuildHeliSimScene(engine.scene());
    engine.Step(kStep);
    for (auto _ : state) engine.Step(kStep);
}
BENCHMARK(BM_HeliSimSceneStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace isles

BENCHMARK_MAIN();
