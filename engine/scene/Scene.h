#pragma once
/// The live set of objects: creation, destruction at the end of the frame (or after a delay),
/// lookups, the behaviour dispatch lists and the handler table.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handlers.h"

namespace isles {

/// A function that builds the same object tree every time it runs; Instantiate calls it.
using Template = std::function<GameObject*(Scene&)>;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Name and build index of the scene last loaded.
    std::string name;
    int buildIndex = -1;

    /// A new empty object, optionally under a parent (local pose identity).
    GameObject* Create(std::string name, Transform* parent = nullptr);
    /// Runs a template inside a construction scope and places the root at a pose.
    GameObject* Instantiate(const Template& build, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& build) { return Instantiate(build, {}, Quaternion::identity()); }

    /// Removes an object (with its children) or a component at the end of this frame, or once
    /// `delay` seconds of game time have passed.
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component, float delay = 0);
    /// Deletes at once, outside the frame order (tests and scene unloads).
    void DestroyImmediate(GameObject* object);
    /// Keeps an object (a root) alive across scene loads.
    void DontDestroyOnLoad(GameObject* object);

    /// First active object with the tag, in creation order.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    /// First object with the name; inactive ones only when asked.
    GameObject* Find(std::string_view name, bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& go : objects_) {
            if (go->destroying_ || (!includeInactive && !go->activeInHierarchy()) || hidden(*go)) continue;
            for (auto& c : go->components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        }
        return out;
    }
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& go : objects_) {
            if (go->destroying_ || (!includeInactive && !go->activeInHierarchy()) || hidden(*go)) continue;
            if (T* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    /// Every object, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t objectCount() const { return objects_.size(); }

    HandlerRegistry& handlers() { return handlers_; }

    /// While a scope is open, Awake and OnEnable of new components wait until the outermost
    /// scope closes, so builders can set fields first.
    class ConstructionScope {
    public:
        explicit ConstructionScope(Scene& scene);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        Scene& scene_;
    };
    bool constructing() const { return constructionDepth_ > 0; }

    // Frame phases, called by the engine.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    /// Deletes what is due: end-of-frame destroys and delayed ones whose time has come.
    void ProcessDestroys(double now);
    /// Deletes every object except those kept across loads.
    void Unload() { UnloadCreatedBefore(UINT64_MAX); }
    /// The same for the objects created before `mark` (a creationMark()), so a scene built beside
    /// the running one can replace it.
    void UnloadCreatedBefore(uint64_t mark);
    /// Marks the objects created so far.
    uint64_t creationMark() const { return nextCreationOrder_; }

    /// While a scene is built beside this one, its objects (those created from `mark` on) are
    /// left out of the lookups, except those the build makes itself inside a BuildAccess.
    /// UINT64_MAX hides nothing.
    void HideCreatedFrom(uint64_t mark) { hiddenFrom_ = mark; }
    bool hidden(const GameObject& go) const { return go.creationOrder_ >= hiddenFrom_ && buildAccess_ == 0; }
    /// Open while the build beside the running scene runs: its lookups see its own objects.
    class BuildAccess {
    public:
        explicit BuildAccess(Scene& scene) : scene_(scene) { ++scene_.buildAccess_; }
        ~BuildAccess() { --scene_.buildAccess_; }
        BuildAccess(const BuildAccess&) = delete;
        BuildAccess& operator=(const BuildAccess&) = delete;

    private:
        Scene& scene_;
    };
    /// Deletes everything.
    void Clear();

private:
    friend class GameObject;
    friend class ObjectTag;
    friend class Behaviour;
    friend class Component;
    void OnComponentAttached(Component* c);
    void RefreshComponent(Component* c);
    void FinishConstruction();
    void DeleteTree(GameObject* object);
    void DetachAndDelete(std::vector<GameObject*>& doomed);
    /// Nulls the dispatch entries of behaviours about to be deleted (sorts the list given).
    void UnlistBehaviours(std::vector<Behaviour*>& doomed);
    /// Deletes doomed objects and closes their gaps in the object list.
    void EraseObjects(const std::vector<GameObject*>& doomed, const std::unordered_set<GameObject*>& set);
    void IndexTag(GameObject* object);
    void UnindexTag(GameObject* object);

    struct TagHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    /// Objects carrying each tag, in creation order.
    using TagList = std::map<uint64_t, GameObject*>;

    struct Delayed {
        Ref<Object> target;
        double time;
    };
    std::unordered_map<std::string, TagList, TagHash, std::equal_to<>> tagIndex_;
    uint64_t nextCreationOrder_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;  // dispatch order; null where removed until compacted
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<Delayed> delayed_;
    std::vector<Ref<GameObject>> doomedObjects_;
    std::vector<Ref<Component>> doomedComponents_;
    HandlerRegistry handlers_;
    int constructionDepth_ = 0;
    uint64_t hiddenFrom_ = UINT64_MAX;
    int buildAccess_ = 0;
    bool behavioursDirty_ = false;
    bool startsDue_ = false;  // a behaviour was attached or became active since RunStarts last looked
};

}  // namespace isles
