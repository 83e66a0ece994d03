// Scene model costs: manager-driven updates against engine dispatch, component lookup, and
// object churn.
#include <benchmark/benchmark.h>

#include <vector>

#include "common/Registry.h"
#include "engine/core/Time.h"
#include "engine/scene/Engine.h"

namespace isles {
namespace {

// A world object as the game's managers drive it: a step that reads the clock and its own state.
// Final, as a manager's list of one concrete class (the spinners) sees it.
struct DrivenTimer final : ManualUpdatable {
    float rate = 0.5f;
    float elapsed = 0;
    void ManualUpdate() override { elapsed += rate * Time::deltaTime(); }
};

// The same object updating itself through the engine.
struct SelfUpdatingTimer : Behaviour {
    float rate = 0.5f;
    float elapsed = 0;
    void Update() override { elapsed += rate * Time::deltaTime(); }
};

struct Marker : Behaviour {};
struct Other : Behaviour {};

constexpr int kObjects = 10'000;

// Per-object counts for the two update loops: a manager's list as large as the game's (a few
// hundred vehicles or people, the working set in cache) and a large one that is bound by memory.
void UpdateLoopSizes(benchmark::internal::Benchmark* b) { b->Arg(256)->Arg(kObjects); }

// One frame of a manager walking a registry as GameManager walks its lists: every live entry whose
// object is active gets ManualUpdate. Listed is the registry's type: the concrete class, whose
// step the walk calls directly, or the interface, as the vehicle and NPC lists see their objects.
template <typename Listed>
void ManagerManualUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    Registry<Listed> registry;
    for (int i = 0; i < count; ++i) registry.Add(engine.scene().Create("m")->AddComponent<DrivenTimer>());
    for (auto _ : state) {
        registry.UpdateActive();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_ManagerManualUpdate(benchmark::State& state) { ManagerManualUpdate<DrivenTimer>(state); }
BENCHMARK(BM_ManagerManualUpdate)->Apply(UpdateLoopSizes)->Unit(benchmark::kMicrosecond);
void BM_ManagerManualUpdateVirtual(benchmark::State& state) { ManagerManualUpdate<ManualUpdatable>(state); }
BENCHMARK(BM_ManagerManualUpdateVirtual)->Apply(UpdateLoopSizes)->Unit(benchmark::kMicrosecond);

// The same objects dispatched by the engine's own per-behaviour Update.
void BM_EngineUpdateDispatch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    for (int i = 0; i < count; ++i) engine.scene().Create("m")->AddComponent<SelfUpdatingTimer>();
    engine.scene().RunStarts();
    for (auto _ : state) {
        engine.scene().RunUpdate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineUpdateDispatch)->Apply(UpdateLoopSizes)->Unit(benchmark::kMicrosecond);

// A whole engine frame with 10,000 idle objects (no hooks overridden): the frame's fixed cost.
void BM_EngineFrameIdleObjects(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < kObjects; ++i) engine.scene().Create("idle")->AddComponent<Marker>();
    for (auto _ : state) engine.Step(1.f / 60.f);
}
BENCHMARK(BM_EngineFrameIdleObjects)->Unit(benchmark::kMicrosecond);

void BM_GetComponent(benchmark::State& state) {
    Engine engine;
    GameObject* go = engine.scene().Create("host");
    for (int i = 0; i < state.range(0); ++i) go->AddComponent<Other>();
    go->AddComponent<Marker>();
    for (auto _ : state) benchmark::DoNotOptimize(go->GetComponent<Marker>());
}
BENCHMARK(BM_GetComponent)->Arg(0)->Arg(4)->Arg(16);

void BM_InstantiateDestroyChurn(benchmark::State& state) {
    Engine engine;
    Template tree = [](Scene& s) {
        GameObject* root = s.Create("coin");
        root->AddComponent<Marker>();
        s.Create("mesh", &root->transform())->AddComponent<Other>();
        return root;
    };
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) engine.scene().Destroy(engine.scene().Instantiate(tree));
        engine.scene().ProcessDestroys(engine.time().time);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_InstantiateDestroyChurn)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace isles

BENCHMARK_MAIN();
