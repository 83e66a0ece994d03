/*
 * Runs the game frame by frame and changes scenes at frame ends. Apart from an immediate load, a
 * request just records a pending entry; Step picks it up after the frame's destroys and either
 * rebuilds the scene in one go or builds the new one beside the running one over several frames.
 * Systems are called at set points of the frame and around each scene change. Construction makes
 * an engine current and binds the clock and input to it; destruction hands both back to the engine
 * before it, so nested engines must end in reverse order of creation.
 */
#include "engine/scene/Engine.h"

#include <chrono>
#include <cmath>

#include "engine/core/Debug.h"

namespace isles {
namespace {
Engine* current = nullptr;
}  // namespace

Engine::Engine() : previous_(current) {
    current = this;
    Time::Bind(&time_);
    Input::Bind(&input_);
}

Engine::~Engine() {
    // Systems hear of the unload while the scene's objects still exist.
    for (auto& s : systems_) s->BeforeSceneUnload();
    routines_.Clear();
    scene_.Clear();
    scene_.HideCreatedFrom(UINT64_MAX);
    // A scene still being built goes without waking.
    stepped_.reset();
    // The map holds raw pointers to the systems, so it is emptied before their owners are.
    systemsByType_.clear();
    // Systems go in reverse order: later ones may depend on earlier ones.
    while (!systems_.empty()) systems_.pop_back();
    current = previous_;
    Time::Bind(current ? &current->time_ : nullptr);
    Input::Bind(current ? &current->input_ : nullptr);
}

// Precondition: an engine exists. Code that may run without one asks HasCurrent first.
Engine& Engine::Current() { return *current; }
bool Engine::HasCurrent() { return current != nullptr; }

void Engine::Redraw() {
    for (auto& s : systems_) s->Render();
}

void Engine::Step(float dt) {
    TimeState& t = time_;
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    // With dt 0.02 and timeScale 0.5, game time gains 0.01 and unscaled time 0.02. At timeScale 0
    // game time stands still, but input still gets the unscaled dt.
    t.deltaTime = dt * t.timeScale;
    t.time += t.deltaTime;

    // 1. Input: devices feed the state, then this frame's edges and axes are derived from it.
    for (auto& s : systems_) s->PollInput();
    input_.BeginFrame(dt);
    for (auto& s : systems_) s->ProcessInput();
    scene_.RunStarts();

    // 2. Fixed steps until game time is caught up, at most a few per frame.
    int steps = 0;
    // With a fixed step of 0.02 and game time at 0.05, steps run to 0.02 and 0.04, and the last
    // 0.01 carries over to the next frame. The small tolerance lets a step run when rounding
    // leaves game time just short of it.
    while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-6 && steps < t.maxFixedStepsPerFrame) {
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        scene_.RunFixedUpdate();
        for (auto& s : systems_) s->FixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
        ++steps;
    }
    if (t.fixedTime + t.fixedDeltaTime <= t.time) t.fixedTime = t.time;  // too far behind: drop the backlog

    // 3. Update.
    scene_.RunStarts();
    scene_.RunUpdate();
    for (auto& s : systems_) s->AfterUpdate();
    // 4. Routines.
    routines_.Tick();
    // 5. LateUpdate.
    scene_.RunLateUpdate();
    // 6. Animation, 7. render.
    for (auto& s : systems_) s->Animate(t.deltaTime);
    for (auto& s : systems_) s->Render();
    // 8. Destroys, then scene loads.
    scene_.ProcessDestroys(t.time);
    for (auto& s : systems_) s->EndFrame();
    if (stepped_) {
        // A load asked for while one is being built waits for it to finish.
        ContinueSteppedLoad(pendingLoad_ != nullptr);
    } else if (pendingAsync_ && --asyncFramesLeft_ <= 0) {
        const SceneEntry* entry = pendingLoad_;
        // Cleared before the load runs, so a load requested by the scene's own build stays pending
        // for a later frame.
        pendingLoad_ = nullptr;
        auto op = std::move(pendingAsync_);
        if (entry && entry->plan) {
            BeginSteppedLoad(*entry, std::move(op));
        } else {
            op->progress = 0.9f;
            if (entry) PerformLoad(*entry);
            op->progress = 1;
            op->isDone = true;
        }
    } else if (pendingLoad_ && !pendingAsync_) {
        // A plain load runs at the end of the frame that asked for it. An asynchronous one counts
        // down from 2 first: asked for during a frame, it reaches 1 at that frame's end and starts
        // at the end of the next.
        const SceneEntry* entry = pendingLoad_;
        pendingLoad_ = nullptr;
        PerformLoad(*entry);
    }
    ++t.frameCount;
}

void Engine::RegisterScene(int buildIndex, std::string name, std::function<void(Scene&)> build) {
    // A clash on either key removes the old entry, so one call can replace two: with (1, A) and
    // (2, B) registered, adding (1, B) drops both.
    std::erase_if(sceneEntries_, [&](const SceneEntry& e) { return e.buildIndex == buildIndex || e.name == name; });
    sceneEntries_.push_back({buildIndex, std::move(name), std::move(build), nullptr});
}

void Engine::RegisterSteppedScene(int buildIndex, std::string name, std::function<void(Scene&, SceneBuildSteps&)> plan) {
    // Lets a plain or immediate load build the same scene in one go. The lambda keeps its own copy
    // of the plan, because the original is moved into the entry below.
    auto build = [plan](Scene& scene) {
        SceneBuildSteps steps;
        plan(scene, steps);
        steps.RunAll();
    };
    RegisterScene(buildIndex, std::move(name), std::move(build));
    // Relies on RegisterScene having just put the new entry last.
    sceneEntries_.back().plan = std::move(plan);
}

const SceneEntry* Engine::FindScene(int buildIndex) const {
    for (auto& e : sceneEntries_)
        if (e.buildIndex == buildIndex) return &e;
    return nullptr;
}

bool Engine::LoadScene(int buildIndex) {
    const SceneEntry* e = FindScene(buildIndex);
    if (!e) {
        Debug::LogErrorf("Scene with build index {} is not registered", buildIndex);
        return false;
    }
    pendingLoad_ = e;
    return true;
}

bool Engine::LoadScene(const std::string& name) {
    for (auto& e : sceneEntries_)
        if (e.name == name) {
            pendingLoad_ = &e;
            return true;
        }
    Debug::LogErrorf("Scene '{}' is not registered", name);
    return false;
}

bool Engine::LoadSceneImmediate(int buildIndex) {
    const SceneEntry* e = FindScene(buildIndex);
    if (!e) {
        Debug::LogErrorf("Scene with build index {} is not registered", buildIndex);
        return false;
    }
    PerformLoad(*e);
    return true;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    const SceneEntry* e = FindScene(buildIndex);
    if (!e) {
        Debug::LogErrorf("Scene with build index {} is not registered", buildIndex);
        // Marked done at once, with progress still 0, so a caller waiting on isDone does not wait
        // forever.
        op->isDone = true;
        return op;
    }
    pendingLoad_ = e;
    pendingAsync_ = op;
    asyncFramesLeft_ = 2;  // one frame shows progress before the build takes its frame
    // A build in steps reports each step; a build in one go has started.
    op->progress = e->plan ? 0.f : 0.1f;
    return op;
}

void Engine::BeginSteppedLoad(const SceneEntry& entry, std::shared_ptr<AsyncOperation> op) {
    stepped_ = std::make_unique<SteppedLoad>();
    stepped_->entry = &entry;
    stepped_->operation = std::move(op);
    // The mark is taken before the plan can create anything, so it divides the running scene's
    // objects from the new ones. It serves twice: to hide the new objects now and to pick the old
    // ones for unloading at the swap.
    stepped_->firstNewObject = scene_.creationMark();
    stepped_->construction.emplace(scene_);
    scene_.HideCreatedFrom(stepped_->firstNewObject);
    {
        Scene::BuildAccess access(scene_);
        entry.plan(scene_, stepped_->steps);
    }
    ContinueSteppedLoad(false);
}

void Engine::ContinueSteppedLoad(bool toTheEnd) {
    SteppedLoad& load = *stepped_;
    {
        Scene::BuildAccess access(scene_);
        const auto begin = std::chrono::steady_clock::now();
        auto withinBudget = [&] {
            // Checked only after a step has run, so a budget of 0 still gives one step per call,
            // and a long step can overrun the budget.
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() < loadStepBudget_;
        };
        do load.steps.RunNext();
        while (!load.steps.done() && (toTheEnd || withinBudget()));
    }
    load.operation->progress = load.steps.progress();
    if (!load.steps.done()) return;
    // Ownership leaves stepped_ before the swap, so the engine no longer counts as building while
    // hooks and final steps run. The local pointer keeps the steps and the construction scope
    // alive until the end.
    std::unique_ptr<SteppedLoad> finished = std::move(stepped_);
    for (auto& s : systems_) s->BeforeSceneUnload();
    // Order matters from here: old objects go, new ones become visible, the scene takes its new
    // name and index, and the final steps run. Only then does the construction scope close, so
    // objects wake in a complete scene, before systems get AfterSceneLoad.
    scene_.UnloadCreatedBefore(finished->firstNewObject);
    scene_.HideCreatedFrom(UINT64_MAX);
    scene_.name = finished->entry->name;
    scene_.buildIndex = finished->entry->buildIndex;
    finished->steps.RunFinal();
    finished->construction.reset();
    for (auto& s : systems_) s->AfterSceneLoad();
    finished->operation->progress = 1;
    finished->operation->isDone = true;
}

void Engine::PerformLoad(const SceneEntry& entry) {
    for (auto& s : systems_) s->BeforeSceneUnload();
    scene_.Unload();
    // Set before the build, so code that runs during it already reads the new scene's name and
    // index.
    scene_.name = entry.name;
    scene_.buildIndex = entry.buildIndex;
    {
        // The scope ends before AfterSceneLoad, so systems are called once construction has
        // closed.
        Scene::ConstructionScope scope(scene_);
        entry.build(scene_);
    }
    for (auto& s : systems_) s->AfterSceneLoad();
}

}  // namespace isles
