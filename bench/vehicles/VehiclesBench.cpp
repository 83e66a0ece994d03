// 100 AI cars driving closed loops on a navmesh, headless: the cost of a frame of the vehicle
// managers with their drive components, alone and with the physics and navigation step around them.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "characters/CharacterSetup.h"
#include "characters/Player.h"
#include "core/GameManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Engine.h"
#include "vehicles/ArcadeCarController.h"
#include "vehicles/VehicleManagerOld.h"
#include "vehicles/VehicleSetup.h"

namespace isles {
namespace {

// Keep this a multiple of ten: each of the ten loops gets a tenth of it, rounded down, while the
// cars counter reports the constant itself.
constexpr int kCars = 100;
constexpr float kSize = 600;

// Builds the whole town once: ground and navmesh, player and game manager, then the cars with
// their routes. The manager and drive pointers refer to objects in the engine's scene and are
// valid only as long as it is.
struct Traffic {
    Engine engine;
    std::vector<VehicleManagerOld*> managers;
    std::vector<ArcadeCarController*> drives;

    Traffic() {
        engine.AddSystem(std::make_unique<PhysicsWorld>());
        auto* nav = engine.AddSystem(std::make_unique<NavigationSystem>());
        const float h = kSize * 0.5f;
        // Two triangles forming a flat square at height 0, the same extent as the ground box.
        nav->SetNavMesh(NavMesh::Build({{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}}, {0, 1, 2, 0, 2, 3}));
        Scene& s = engine.scene();
        GameObject* ground = s.Create("Ground");
        // The box is 1 thick, so lowering its centre by half puts its top at height 0, level with
        // the navmesh.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({kSize, 1, kSize});
        GameObject* p = s.Create("Player");
        p->tag = "Player";
        p->AddComponent<Player>();
        GameObject* gc = s.Create("GameController");
        gc->tag = "GameController";
        gc->AddComponent<GameManager>();

        // Ten loops of ten cars, each loop a 60 m square, cars 12 m apart along it.
        for (int loop = 0; loop < 10; ++loop) {
            // Centres are 55 apart but the squares are 60 wide, so neighbours would overlap by 5.
            // Alternating z between -120 and 120 separates them. The outermost corners, at x -280
            // and 275, stay on the 600 wide ground.
            const Vector3 centre{-250.f + 55.f * float(loop), 0, loop % 2 ? 120.f : -120.f};
            std::vector<Ref<Transform>> route;
            for (Vector3 c : {Vector3{-30, 0, -30}, Vector3{-30, 0, 30}, Vector3{30, 0, 30}, Vector3{30, 0, -30}}) {
                GameObject* w = s.Create("Waypoint");
                w->transform().SetPosition(centre + c);
                route.emplace_back(&w->transform());
            }
            for (int i = 0; i < kCars / 10; ++i) {
                // Cars 0 to 4 line up on the x -30 side at z -30, -18, -6, 6 and 18; cars 5 to 9
                // take the same z on the x 30 side.
                GameObject* car = Car(s, centre + Vector3{-30, 0.3f, -30 + 12.f * float(i % 5)} + Vector3{i >= 5 ? 60.f : 0.f, 0, 0});
                VehicleManagerOld& m = ConfigureRoadCar(*car, CarSpec{.arcade = true});
                CharacterSetup::ConfigureAiDriver(*car, route);
                // Picks the corner at the end of the car's own side: index 1 is (-30, 30) and
                // index 3 is (30, -30).
                m.WhichDest = i >= 5 ? 3 : 1;
                managers.push_back(&m);
                // The benchmark calls through this pointer unchecked, so every car must end up
                // with the arcade controller.
                drives.push_back(car->GetComponent<ArcadeCarController>());
            }
        }
        for (int i = 0; i < 120; ++i) engine.Step(1.f / 60);  // settle and get going
    }

    // Makes the bare car body: collider, front ray origin and four wheels. The box spans heights
    // 0.25 to 1.45, and the ray origin sits at z 2.3, just ahead of the box front at 2.1.
    static GameObject* Car(Scene& s, Vector3 at) {
        GameObject* root = s.Create("Traffic");
        root->tag = "Car";
        root->transform().SetPosition(at);
        root->AddComponent<Rigidbody>()->mass = 1300;
        auto* box = root->AddComponent<BoxCollider>();
        box->SetSize({1.8f, 1.2f, 4.2f});
        box->SetCenter({0, 0.85f, 0});
        GameObject* front = s.Create("RayFront", &root->transform());
        front->transform().SetLocalPosition({0, 0.7f, 2.3f});
        // Positions and names are matched by index, so both arrays must keep the same order.
        const Vector3 spots[] = {{-0.8f, 0.34f, 1.35f}, {0.8f, 0.34f, 1.35f}, {-0.8f, 0.34f, -1.35f}, {0.8f, 0.34f, -1.35f}};
        const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
        for (int i = 0; i < 4; ++i) {
            GameObject* w = s.Create(names[i], &root->transform());
            w->transform().SetLocalPosition(spots[i]);
            auto* wc = w->AddComponent<WheelCollider>();
            wc->radius = 0.34f;
        }
        return root;
    }
};

// Built on first use and kept until exit, so repeated benchmark calls skip the costly setup. Both
// benchmarks share it, and each starts from the state the previous one left.
Traffic& World() {
    static Traffic traffic;
    return traffic;
}

// The managers' frame step and one physics step of their drive components.
void BM_ManagersAndDriveComponents(benchmark::State& state) {
    Traffic& t = World();
    for (auto _ : state) {
        for (VehicleManagerOld* m : t.managers) m->ManualUpdate();
        // Called directly, with no engine step in between, so the physics and navigation systems
        // are left out of this timing.
        for (ArcadeCarController* d : t.drives) d->FixedUpdate();
    }
    state.counters["cars"] = kCars;
}
BENCHMARK(BM_ManagersAndDriveComponents)->Unit(benchmark::kMicrosecond);

// A whole 60 Hz frame of the traffic: managers, drive components, navigation and physics.
void BM_TrafficFrame(benchmark::State& state) {
    Traffic& t = World();
    for (auto _ : state) t.engine.Step(1.f / 60);
    // Counts cars faster than 2 after the last frame. A low number means the timing mostly covered
    // standing cars, not traffic.
    int moving = 0;
    for (VehicleManagerOld* m : t.managers) moving += m->BodySpeed > 2;
    state.counters["moving"] = moving;
}
BENCHMARK(BM_TrafficFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace isles

BENCHMARK_MAIN();
