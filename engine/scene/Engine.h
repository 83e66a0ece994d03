#pragma once
/// The engine: one scene, the clock, input, routines, scene loading and the plugged-in
/// systems, stepped one frame at a time in the fixed frame order.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/EngineSystem.h"
#include "engine/scene/Routines.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneBuildSteps.h"

namespace isles {

/// Progress of an asynchronous scene load.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
};

/// A scene the game can load: its build index, name and builder.
struct SceneEntry {
    int buildIndex;
    std::string name;
    std::function<void(Scene&)> build;
    /// For a scene built in steps: adds them (the asynchronous load runs one a frame).
    std::function<void(Scene&, SceneBuildSteps&)> plan;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine the facades (Time, Input, SceneManager) point at.
    static Engine& Current();
    static bool HasCurrent();

    Scene& scene() { return scene_; }
    TimeState& time() { return time_; }
    InputState& input() { return input_; }
    RoutineScheduler& routines() { return routines_; }

    /// Runs one frame of `dt` seconds of unscaled time.
    void Step(float dt);
    /// Draws the current state again without advancing time or running any script, so a
    /// picture of this moment leaves the run as it was.
    void Redraw();

    /// Adds a system; systems run in the order added.
    template <typename T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems_.push_back(std::move(system));
        systemsByType_[std::type_index(typeid(T))] = raw;
        return raw;
    }
    template <typename T>
    T* GetSystem() const {
        auto it = systemsByType_.find(std::type_index(typeid(T)));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    /// Makes a scene loadable by index and name.
    void RegisterScene(int buildIndex, std::string name, std::function<void(Scene&)> build);
    /// Makes a scene loadable whose build is split into steps: an asynchronous load builds it
    /// beside the running scene, one step a frame, and swaps it in when the last step is done.
    void RegisterSteppedScene(int buildIndex, std::string name, std::function<void(Scene&, SceneBuildSteps&)> plan);
    const std::vector<SceneEntry>& registeredScenes() const { return sceneEntries_; }
    /// Loads a scene at the end of this frame; false when no such scene is registered.
    bool LoadScene(int buildIndex);
    bool LoadScene(const std::string& name);
    /// Loads now, outside the frame (start-up and tests).
    bool LoadSceneImmediate(int buildIndex);
    /// Starts loading over the next frames; the operation reports progress.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    /// Wall time a frame may spend on the steps of a scene built in steps. 0 (the default):
    /// one step a frame, so a run with a fixed frame time loads in the same frames every time.
    void SetLoadStepBudget(double seconds) { loadStepBudget_ = seconds; }

    /// Asks the app to stop after this frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    const SceneEntry* FindScene(int buildIndex) const;
    void PerformLoad(const SceneEntry& entry);
    void BeginSteppedLoad(const SceneEntry& entry, std::shared_ptr<AsyncOperation> op);
    /// Runs the next step of the stepped load, or all of them; swaps the scene in when done.
    void ContinueSteppedLoad(bool toTheEnd);

    /// A scene being built in steps beside the running one.
    struct SteppedLoad {
        const SceneEntry* entry;
        std::shared_ptr<AsyncOperation> operation;
        SceneBuildSteps steps;
        /// Objects created from this mark on belong to the new scene.
        uint64_t firstNewObject;
        /// Held open across the steps, so nothing new wakes before the swap.
        std::optional<Scene::ConstructionScope> construction;
    };

    Scene scene_;
    TimeState time_;
    InputState input_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemsByType_;
    std::vector<SceneEntry> sceneEntries_;
    const SceneEntry* pendingLoad_ = nullptr;
    std::shared_ptr<AsyncOperation> pendingAsync_;
    int asyncFramesLeft_ = 0;
    std::unique_ptr<SteppedLoad> stepped_;
    double loadStepBudget_ = 0;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
};

/// The game's view of scene loading.
class SceneManager {
public:
    static bool LoadScene(int buildIndex) { return Engine::Current().LoadScene(buildIndex); }
    static bool LoadScene(const std::string& name) { return Engine::Current().LoadScene(name); }
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) {
        return Engine::Current().LoadSceneAsync(buildIndex);
    }
    static int activeSceneIndex() { return Engine::Current().scene().buildIndex; }
    static const std::string& activeSceneName() { return Engine::Current().scene().name; }
};

/// Scene-wide helpers in the game's terms, acting on the running engine's scene.
inline GameObject* Instantiate(const Template& t, Vector3 p, Quaternion r, Transform* parent = nullptr) {
    return Engine::Current().scene().Instantiate(t, p, r, parent);
}
inline void Destroy(GameObject* o, float delay = 0) { Engine::Current().scene().Destroy(o, delay); }
inline void Destroy(Component* c, float delay = 0) { Engine::Current().scene().Destroy(c, delay); }
inline GameObject* FindWithTag(std::string_view tag) { return Engine::Current().scene().FindWithTag(tag); }
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Current().scene().FindObjectsOfType<T>(includeInactive);
}
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().scene().FindObjectOfType<T>(includeInactive);
}
inline void DontDestroyOnLoad(GameObject* o) { Engine::Current().scene().DontDestroyOnLoad(o); }

}  // namespace isles
