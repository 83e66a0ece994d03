// 50 NPCs walking pavement loops on a navmesh around the player, headless: the cost of their
// frame step alone, and of a whole frame with animation, inverse kinematics, navigation and physics.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "characters/CharacterSetup.h"
#include "characters/NPC.h"
#include "characters/Player.h"
#include "core/GameManager.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "world/templates/CharacterTemplates.h"

namespace isles {
namespace {

constexpr int kNpcs = 50;
constexpr float kSize = 120;

struct Crowd {
    Engine engine;
    std::vector<NPC*> npcs;

    Crowd() {
        engine.AddSystem(std::make_unique<PhysicsWorld>());
        engine.AddSystem(std::make_unique<AnimationSystem>());
        auto* nav = engine.AddSystem(std::make_unique<NavigationSystem>());
        const float h = kSize * 0.5f;
        nav->SetNavMesh(NavMesh::Build({{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}}, {0, 1, 2, 0, 2, 3}));
        Scene& s = engine.scene();
        GameObject* ground = s.Create("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({kSize, 1, kSize});
        GameObject* gc = s.Create("GameController");
        gc->tag = "GameController";
        gc->AddComponent<GameManager>();
        GameObject* player = CharacterTemplates::Player(s);
        CharacterSetup::ConfigurePlayer(*player);

        // Ten blocks of five walkers, each block a 16 m square loop within 40 m of the player.
        for (int block = 0; block < kNpcs / 5; ++block) {
            const Vector3 centre{-40.f + 20.f * float(block % 5), 0, block < 5 ? -20.f : 20.f};
            std::vector<Ref<Transform>> route;
            for (Vector3 c : {Vector3{-8, 0, -8}, Vector3{-8, 0, 8}, Vector3{8, 0, 8}, Vector3{8, 0, -8}}) {
                GameObject* w = s.Create("Waypoint");
                w->transform().SetPosition(centre + c);
                route.emplace_back(&w->transform());
            }
            for (int i = 0; i < 5; ++i) {
                const Vector3 at = route[i % 4]->position() + Vector3{0, 1.05f, 0};
                GameObject* root = s.Instantiate(CharacterTemplates::NpcTemplate(Outfit::Pedestrian, i), at, Quaternion::identity());
                NPC* npc = root->GetComponent<NPC>();
                npc->Destinations = route;
                npc->WhichDest = (i + 1) % 4;
                npc->IsReverse = i % 2 == 1;
                npcs.push_back(npc);
            }
        }
        for (int i = 0; i < 120; ++i) engine.Step(1.f / 60);  // settle and get going
    }
};

Crowd& World() {
    static Crowd crowd;
    return crowd;
}

// The NPCs' frame step (behaviour, path AI, movement and the model's step), as the hub runs it.
void BM_NpcManualUpdate(benchmark::State& state) {
    Crowd& c = World();
    for (auto _ : state)
        for (NPC* n : c.npcs) n->ManualUpdate();
    state.counters["npcs"] = static_cast<double>(c.npcs.size());
}
BENCHMARK(BM_NpcManualUpdate)->Unit(benchmark::kMicrosecond);

// A whole 60 Hz frame of the crowd: the hub, navigation, physics, animation and IK.
void BM_CrowdFrame(benchmark::State& state) {
    Crowd& c = World();
    for (auto _ : state) c.engine.Step(1.f / 60);
    int walking = 0;
    for (NPC* n : c.npcs) walking += n->BodySpeed > 1;
    state.counters["walking"] = walking;
}
BENCHMARK(BM_CrowdFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace isles

BENCHMARK_MAIN();
