// Physics layer costs: a box pile on a heightfield through the layer and through bare Bullet,
// masked raycasts, and cars on WheelColliders.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Engine.h"

using namespace isles;

namespace {

// 257 samples make 256 cells, so over 256 m each cell is 1 m wide.
constexpr int Resolution = 257;
constexpr float TerrainSize = 256;
constexpr float TerrainHeight = 8;
constexpr int Boxes = 500;
constexpr int StepsPerRun = 150;
constexpr float Dt = 0.02f;

// Height as a fraction between 0.25 and 0.75 of TerrainHeight, which is 2 to 6 m. LayerScene
// stores the fraction in its terrain data, while BareScene multiplies it out itself.
float HeightAt(int x, int z) { return 0.5f + 0.25f * std::sin(x * 0.11f) * std::cos(z * 0.07f); }

// Two layers of 10 rows of 25 boxes. The integer divisions pick the row and layer before scaling:
// box 260 is column 10, row 0, layer 1 and starts at (-5, 8, -12).
Vector3 BoxStart(int i) { return {(i % 25) * 2.5f - 30, 6 + (i / 250) * 2.f, ((i / 25) % 10) * 2.5f - 12}; }

/// The pile scene in the engine: terrain origin at (-128, 0, -128).
struct LayerScene {
    Engine engine;
    // Owned by the engine; kept so that the benchmarks can call FixedStep directly, without the
    // rest of a frame.
    PhysicsWorld* physics = nullptr;
    LayerScene() {
        physics = engine.AddSystem(std::make_unique<PhysicsWorld>());
        auto data = std::make_shared<TerrainData>();
        data->resolution = Resolution;
        data->size = {TerrainSize, TerrainHeight, TerrainSize};
        data->heights.resize(size_t(Resolution) * Resolution);
        for (int z = 0; z < Resolution; ++z)
            for (int x = 0; x < Resolution; ++x) data->heights[size_t(z) * Resolution + x] = HeightAt(x, z);
        GameObject* t = engine.scene().Create("Terrain");
        // The terrain's origin is its corner, so half the size is taken off to centre it under the
        // boxes.
        t->transform().SetPosition({-TerrainSize / 2, 0, -TerrainSize / 2});
        t->AddComponent<TerrainCollider>()->SetTerrainData(data);
        for (int i = 0; i < Boxes; ++i) {
            GameObject* g = engine.scene().Create("Box");
            g->transform().SetPosition(BoxStart(i));
            g->AddComponent<BoxCollider>();
            g->AddComponent<Rigidbody>();
        }
    }
};

/// The same scene built on Bullet directly, configured as the layer configures its world.
struct BareScene {
    // Declaration order matters: the world takes pointers to the members above it, so it has to be
    // constructed after them and destroyed before them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet's heightfield shape keeps a pointer to these samples instead of copying them, so the
    // vector must outlive the shape and must not be resized once the shape exists.
    std::vector<float> heights;
    std::unique_ptr<btHeightfieldTerrainShape> terrain;
    btCollisionObject ground;
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    BareScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bounds are then refreshed for active objects only, so sleeping boxes cost less.
        world.setForceUpdateAllAabbs(false);
        heights.resize(size_t(Resolution) * Resolution);
        float lo = 1e9f, hi = -1e9f;
        for (int z = 0; z < Resolution; ++z)
            for (int x = 0; x < Resolution; ++x) {
                float h = HeightAt(x, z) * TerrainHeight;
                heights[size_t(z) * Resolution + x] = h;
                lo = std::min(lo, h);
                hi = std::max(hi, h);
            }
        terrain = std::make_unique<btHeightfieldTerrainShape>(Resolution, Resolution, heights.data(), lo, hi, 1, false);
        // The spacing works out as 256 / 256 = 1 m. The y scale stays 1 because the samples are
        // already in metres.
        terrain->setLocalScaling(btVector3(TerrainSize / (Resolution - 1), 1, TerrainSize / (Resolution - 1)));
        terrain->buildAccelerator();
        ground.setCollisionShape(terrain.get());
        // Bullet centres a heightfield on the middle of its height range, so the object is raised
        // by that middle to put the samples back at their true heights: with lo 2 and hi 6 it
        // moves up 4.
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, (lo + hi) / 2, 0)));
        ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        ground.setFriction(0.6f);
        world.addCollisionObject(&ground);
        // A sleeping ground is passed over when bounds are refreshed; those computed when it was
        // added stay right because it does not move.
        ground.setActivationState(ISLAND_SLEEPING);
        btVector3 inertia;
        // The boxes share one shape and one mass, so a single inertia serves them all: 1/6 about
        // each axis for a 1 m cube of mass 1.
        box.calculateLocalInertia(1, inertia);
        for (int i = 0; i < Boxes; ++i) {
            Vector3 p = BoxStart(i);
            // Without a motion state, the body takes its pose from m_startWorldTransform.
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &box, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            auto body = std::make_unique<btRigidBody>(info);
            body->setFriction(0.6f);
            body->setSleepingThresholds(0.1f, 0.1f);
            // The world stores only a raw pointer; the bodies vector owns the body.
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
    }
    // Members are destroyed in reverse order, so the bodies would go before the world. Taking them
    // out first keeps the world from holding pointers to freed objects.
    ~BareScene() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&ground);
    }
};

// A rate divides the step total by the measured time, and the inversion turns that into seconds
// per step: 750 steps in 1.5 s report 0.002. The total must therefore cover all iterations.
void ReportPerStep(benchmark::State& state, int steps) {
    state.counters["per_step"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PileThroughLayer(benchmark::State& state) {
    for (auto _ : state) {
        // Building and destroying the scene are kept out of the timing, and each run starts from
        // the same untouched pile.
        state.PauseTiming();
        auto scene = std::make_unique<LayerScene>();
        state.ResumeTiming();
        for (int i = 0; i < StepsPerRun; ++i) scene->physics->FixedStep(Dt);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    ReportPerStep(state, StepsPerRun * int(state.iterations()));
}
BENCHMARK(BM_PileThroughLayer)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PileBareBullet(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<BareScene>();
        state.ResumeTiming();
        // With zero substeps allowed, Bullet advances by exactly Dt in one step and does not
        // accumulate time, so one call matches one FixedStep.
        for (int i = 0; i < StepsPerRun; ++i) scene->world.stepSimulation(Dt, 0);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    ReportPerStep(state, StepsPerRun * int(state.iterations()));
}
BENCHMARK(BM_PileBareBullet)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RaycastsWithLayerMask(benchmark::State& state) {
    LayerScene scene;
    // Four simulated seconds let the boxes fall before the rays are cast.
    for (int i = 0; i < 200; ++i) scene.physics->FixedStep(Dt);
    // Every other box on layer 8, which the mask leaves out.
    int n = 0;
    // The name is tested first, so the counter advances on boxes alone: 250 of the 500 change
    // layer and the terrain keeps its own.
    for (auto& go : scene.engine.scene().objects())
        if (go->name == "Box" && (n++ % 2)) go->layer = 8;
    Random::InitState(7);
    std::vector<Vector3> origins(10000);
    // The area is wider than the starting grid of the boxes, so some rays pass the pile and go on
    // to the terrain.
    for (auto& o : origins) o = {Random::Range(-40.f, 40.f), 30, Random::Range(-20.f, 20.f)};
    const uint32_t mask = ~(1u << 8);
    int hits = 0;
    for (auto _ : state) {
        for (const Vector3& o : origins) {
            RaycastHit hit;
            hits += Physics::Raycast(o, {0, -1, 0}, hit, 100, mask);
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(origins.size()));
}
BENCHMARK(BM_RaycastsWithLayerMask)->Unit(benchmark::kMillisecond);

void BM_HundredWheelCars(benchmark::State& state) {
    Engine engine;
    PhysicsWorld* physics = engine.AddSystem(std::make_unique<PhysicsWorld>());
    GameObject* ground = engine.scene().Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({1000, 1, 1000});
    std::vector<WheelCollider*> wheels;
    for (int c = 0; c < 100; ++c) {
        GameObject* car = engine.scene().Create("Car");
        // Ten cars per row: car 37 stands at x 16, z -24.
        car->transform().SetPosition({(c % 10) * 8.f - 40, 0.85f, (c / 10) * 12.f - 60});
        car->AddComponent<BoxCollider>()->SetSize({1.8f, 0.6f, 4});
        auto* rb = car->AddComponent<Rigidbody>();
        rb->mass = 1000;
        rb->SetCenterOfMass({0, -0.3f, 0});
        for (Vector3 p : {Vector3{-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f}, {0.9f, -0.3f, -1.4f}}) {
            GameObject* w = engine.scene().Create("Wheel", &car->transform());
            w->transform().SetLocalPosition(p);
            auto* wc = w->AddComponent<WheelCollider>();
            wc->radius = 0.35f;
            // Driven at the rear and steered at the front, so the cars keep moving in curves
            // during the timing.
            wc->motorTorque = p.z < 0 ? 300 : 0;
            wc->steerAngle = p.z > 0 ? 5 : 0;
            wheels.push_back(wc);
        }
    }
    // One simulated second for the cars to drop onto their wheels before timing.
    for (int i = 0; i < 50; ++i) physics->FixedStep(Dt);
    for (auto _ : state) physics->FixedStep(Dt);
    ReportPerStep(state, int(state.iterations()));
}
BENCHMARK(BM_HundredWheelCars)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
