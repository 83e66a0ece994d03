/*
 * Owns the objects and drives their components from attachment to deletion. A new component is
 * awoken and enabled at once, or when the outermost construction scope closes; RunStarts later
 * starts the active behaviours, and the update phases dispatch only to started, active ones.
 * Destroy merely queues handles, which ProcessDestroys resolves when called. Object trees removed
 * there, by DestroyImmediate, by an unload or by Clear go through DetachAndDelete. Removal first
 * nulls entries in behaviours_ and compacts the list later, so code walking it must expect nulls.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Time.h"

namespace isles {

Scene::Scene() = default;

// Clearing here lets OnDisable and OnDestroy run while the scene's members still exist.
Scene::~Scene() { Clear(); }

GameObject* Scene::Create(std::string objectName, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(objectName)));
    GameObject* go = objects_.back().get();
    if (parent) go->transform().SetParent(parent, false);
    return go;
}

GameObject* Scene::Instantiate(const Template& build, Vector3 position, Quaternion rotation, Transform* parent) {
    GameObject* root = nullptr;
    {
        // The inner block closes this scope before the return, so without an outer scope Awake
        // runs only after the parent and pose are set. A null root still closes it through the
        // destructor.
        ConstructionScope scope(*this);
        root = build(*this);
        if (!root) return nullptr;
        if (parent) root->transform().SetParent(parent, false);
        root->transform().SetPositionAndRotation(position, rotation);
    }
    return root;
}

Scene::ConstructionScope::ConstructionScope(Scene& scene) : scene_(scene) { ++scene_.constructionDepth_; }

Scene::ConstructionScope::~ConstructionScope() {
    // Nested scopes only count down: with two open, the inner one takes the depth from 2 to 1 and
    // awakens nothing.
    if (--scene_.constructionDepth_ == 0) scene_.FinishConstruction();
}

void Scene::FinishConstruction() {
    // Awake may create more objects; those are handled in the same pass.
    for (size_t i = 0; i < pendingAwake_.size(); ++i) {
        // The handle reads null if the component was deleted while it waited, so such entries are
        // skipped.
        Component* c = pendingAwake_[i].get();
        if (!c) continue;
        // Must be cleared first, because RefreshComponent ignores a component still marked as
        // constructing.
        c->constructing_ = false;
        RefreshComponent(c);
    }
    pendingAwake_.clear();
}

void Scene::OnComponentAttached(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        behaviours_.push_back(b);
        // Queued even when inactive; RunStarts keeps the entry until the behaviour has started or
        // died.
        pendingStart_.push_back(Ref<Behaviour>(b));
        startsDue_ = true;
    }
    if (constructionDepth_ > 0) {
        c->constructing_ = true;
        pendingAwake_.push_back(Ref<Component>(c));
    } else {
        RefreshComponent(c);
    }
}

// Brings a component's callbacks in line with its current state. Awake runs once, the first time
// its object is active in the hierarchy, even if the component itself is disabled; OnEnable and
// OnDisable run only when the combined state changes.
void Scene::RefreshComponent(Component* c) {
    if (c->constructing_ || c->destroyed_) return;
    GameObject& go = c->gameObject();
    if (go.activeInHierarchy() && !c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Worked out after Awake, which may itself have disabled the component, deactivated its object
    // or destroyed it.
    bool active = c->awoken_ && go.activeInHierarchy() && c->enabled_ && !c->destroyed_;
    if (active == c->activeState_) return;
    // Stored before the callback, so a refresh made from inside OnEnable or OnDisable compares
    // against the new state and does not repeat the call.
    c->activeState_ = active;
    if (active) {
        startsDue_ = true;
        c->OnEnable();
    } else {
        c->OnDisable();
    }
}

void Scene::Destroy(GameObject* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        // The due time is absolute: at 10.0 seconds a delay of 2.5 stores 12.5, and the first
        // ProcessDestroys whose now is at least 12.5 takes it. That argument must therefore come
        // from the same clock.
        delayed_.push_back({Ref<Object>(object), Time::timeAsDouble() + delay});
        return;
    }
    // Queuing an object twice is harmless, since a handle to a deleted object reads null and
    // DetachAndDelete collects each object once.
    doomedObjects_.push_back(Ref<GameObject>(object));
}

void Scene::Destroy(Component* component, float delay) {
    if (!component || dynamic_cast<Transform*>(component)) return;  // a transform goes with its object
    if (delay > 0) {
        delayed_.push_back({Ref<Object>(component), Time::timeAsDouble() + delay});
        return;
    }
    doomedComponents_.push_back(Ref<Component>(component));
}

void Scene::DontDestroyOnLoad(GameObject* object) {
    // The flag goes on the root because UnloadCreatedBefore tests only roots, and a kept root
    // keeps its whole tree.
    if (object) object->transform().root()->gameObject().dontDestroyOnLoad_ = true;
}

void Scene::IndexTag(GameObject* object) {
    auto it = tagIndex_.find(std::string_view(object->tag.str()));
    if (it == tagIndex_.end()) it = tagIndex_.emplace(object->tag.str(), TagList{}).first;
    // Keyed by creation order, so lookups meet the oldest object first. The end is only a hint: it
    // suits the newest object, and an older one that is retagged still lands in its sorted place.
    it->second.emplace_hint(it->second.end(), object->creationOrder_, object);
}

// Finds the list by the object's present tag text, so it must run before that text changes. An
// emptied list is dropped from the index.
void Scene::UnindexTag(GameObject* object) {
    auto it = tagIndex_.find(std::string_view(object->tag.str()));
    if (it == tagIndex_.end()) return;
    it->second.erase(object->creationOrder_);
    if (it->second.empty()) tagIndex_.erase(it);
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    auto it = tagIndex_.find(tag);
    if (it == tagIndex_.end()) return nullptr;
    for (auto& [order, go] : it->second)
        if (!go->destroying_ && go->activeInHierarchy() && !hidden(*go)) return go;
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto it = tagIndex_.find(tag);
    if (it == tagIndex_.end()) return out;
    for (auto& [order, go] : it->second)
        if (!go->destroying_ && go->activeInHierarchy() && !hidden(*go)) out.push_back(go);
    return out;
}

GameObject* Scene::Find(std::string_view objectName, bool includeInactive) const {
    for (auto& go : objects_)
        if (!go->destroying_ && (includeInactive || go->activeInHierarchy()) && go->name == objectName && !hidden(*go))
            return go.get();
    return nullptr;
}

void Scene::RunStarts() {
    // The list holds every behaviour not yet started, most of them on inactive objects in a large
    // world: it is walked only when something was attached or became active since the last walk.
    if (!startsDue_) return;
    // Cleared before the walk, so a Start that attaches or activates a behaviour sets it again and
    // the next call walks the list once more.
    startsDue_ = false;
    // Indexed with the size read afresh, because Start may append to the list; behaviours added
    // that way are reached in this same walk if they are active.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i].get();
        if (!b || b->started_ || !b->activeState_) continue;
        // Set before the call, so a nested walk cannot start the behaviour twice.
        b->started_ = true;
        b->Start();
    }
    std::erase_if(pendingStart_, [](const Ref<Behaviour>& r) { return !r || r->started_; });
}

void Scene::RunFixedUpdate() {
    // Indices survive growth of the list during a callback. A behaviour attached meanwhile is
    // reached but skipped, since it has not been started yet. The other two update loops work the
    // same way.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->activeState_ && (b->hooks_ & Behaviour::HookFixedUpdate)) b->FixedUpdate();
    }
}

void Scene::RunUpdate() {
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->activeState_ && (b->hooks_ & Behaviour::HookUpdate)) b->Update();
    }
}

void Scene::RunLateUpdate() {
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->activeState_ && (b->hooks_ & Behaviour::HookLateUpdate)) b->LateUpdate();
    }
}

void Scene::ProcessDestroys(double now) {
    for (auto& d : delayed_) {
        if (!d.target || d.time > now) continue;
        Object* o = d.target.get();
        // The queue holds base handles, so the cast sorts each due target into the matching doomed
        // list for the rounds below.
        if (auto* go = dynamic_cast<GameObject*>(o))
            doomedObjects_.push_back(Ref<GameObject>(go));
        else if (auto* c = dynamic_cast<Component*>(o))
            doomedComponents_.push_back(Ref<Component>(c));
        d.target = nullptr;
    }
    std::erase_if(delayed_, [](const Delayed& d) { return !d.target; });

    // OnDestroy may destroy more; bounded so a cycle of re-destroys cannot hang the frame.
    for (int round = 0; round < 16 && (!doomedObjects_.empty() || !doomedComponents_.empty()); ++round) {
        // The batch is moved out so that callbacks can queue further destroys without disturbing
        // this loop; those wait for the next round. Whatever remains after 16 rounds stays queued
        // for the next call.
        auto components = std::move(doomedComponents_);
        doomedComponents_.clear();
        std::vector<Ref<Component>> deleted;
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c || c->destroyed_) continue;
            // Marked before the callbacks, so a duplicate entry is skipped and RefreshComponent
            // can no longer enable the component.
            c->destroyed_ = true;
            if (c->activeState_) {
                c->activeState_ = false;
                c->OnDisable();
            }
            // A component whose object was never active has had no Awake, so it gets no OnDestroy
            // either.
            if (c->awoken_) c->OnDestroy();
            deleted.emplace_back(c);
        }
        // Off the dispatch list in one pass, then deleted (an OnDestroy above may have deleted
        // some already, hence the handles).
        std::vector<Behaviour*> doomedBehaviours;
        for (auto& ref : deleted)
            if (auto* b = dynamic_cast<Behaviour*>(ref.get())) doomedBehaviours.push_back(b);
        UnlistBehaviours(doomedBehaviours);
        for (auto& ref : deleted) {
            Component* c = ref.get();
            if (!c) continue;
            auto& list = c->gameObject().components_;
            // Erasing the owning pointer deletes the component, which is why its dispatch entry
            // had to be nulled first.
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
        }
        auto objects = std::move(doomedObjects_);
        doomedObjects_.clear();
        std::vector<GameObject*> roots;
        for (auto& ref : objects)
            if (GameObject* go = ref.get()) roots.push_back(go);
        DetachAndDelete(roots);
    }
    if (behavioursDirty_) {
        std::erase(behaviours_, nullptr);
        behavioursDirty_ = false;
        handlers_.Prune();
    }
}

// Deletes whole trees in stages: collect, mark, disable, destroy, unlink, unlist, then free. All
// the objects still exist while callbacks run, so these can reach the rest of the tree.
void Scene::DetachAndDelete(std::vector<GameObject*>& roots) {
    if (roots.empty()) return;
    // Collect each tree once (a root may lie inside another doomed tree).
    std::vector<GameObject*> doomed;
    std::unordered_set<GameObject*> seen;
    std::function<void(GameObject*)> collect = [&](GameObject* go) {
        if (!seen.insert(go).second) return;
        doomed.push_back(go);
        for (Transform* child : go->transform().children()) collect(&child->gameObject());
    };
    for (GameObject* r : roots) collect(r);

    // Marking the full set before any callback hides every doomed object from the tag, name and
    // type lookups the callbacks may make.
    for (GameObject* go : doomed) go->destroying_ = true;
    for (GameObject* go : doomed)
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->activeState_ && !dynamic_cast<Transform*>(c)) {
                c->activeState_ = false;
                c->OnDisable();
            }
        }
    // A separate pass, so the components found active above are all disabled before the first
    // OnDestroy here.
    for (GameObject* go : doomed)
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            if (c->awoken_ && !dynamic_cast<Transform*>(c)) c->OnDestroy();
        }
    std::vector<Behaviour*> doomedBehaviours;
    for (GameObject* go : doomed) {
        Transform& t = go->transform();
        // Only a surviving parent needs its child list corrected; a doomed parent has its own list
        // cleared in this loop.
        if (t.parent() && !seen.count(&t.parent()->gameObject())) std::erase(t.parent()->children_, &t);
        t.parent_ = nullptr;
        t.children_.clear();
        for (auto& c : go->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) doomedBehaviours.push_back(b);
    }
    UnlistBehaviours(doomedBehaviours);
    EraseObjects(doomed, seen);
}

void Scene::UnlistBehaviours(std::vector<Behaviour*>& doomed) {
    if (doomed.empty()) return;
    // One pass over the list, whatever the number removed (a search per removal made a large
    // world's despawns cost the list's length for each behaviour).
    std::sort(doomed.begin(), doomed.end());
    // Entries are nulled, not erased, so the others keep their positions until the caller compacts
    // the list.
    std::replace_if(
        behaviours_.begin(), behaviours_.end(),
        [&](Behaviour* b) { return b && std::binary_search(doomed.begin(), doomed.end(), b); }, nullptr);
    behavioursDirty_ = true;
}

void Scene::EraseObjects(const std::vector<GameObject*>& doomed, const std::unordered_set<GameObject*>& set) {
    // Many at once (an unload): one pass over the list.
    if (doomed.size() * 16 > objects_.size()) {
        std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& p) { return set.count(p.get()) > 0; });
        return;
    }
    // A few (despawns): objects_ is in creation order, so each is found by a binary search and
    // the list is closed up once from the first gap, without touching the objects kept.
    std::vector<size_t> at;
    at.reserve(doomed.size());
    for (GameObject* go : doomed) {
        auto it = std::lower_bound(objects_.begin(), objects_.end(), go->creationOrder_,
                                   [](const std::unique_ptr<GameObject>& p, uint64_t order) { return p->creationOrder_ < order; });
        if (it != objects_.end() && it->get() == go) at.push_back(static_cast<size_t>(it - objects_.begin()));
    }
    if (at.empty()) return;
    std::sort(at.begin(), at.end());
    // Each kept object moves down to the write position. For A B C D E with gaps at 1 and 3, C
    // moves to 1 and E to 2, write ends at 3 and the list is cut to A C E.
    size_t write = at.front(), next = 0;
    for (size_t read = at.front(); read < objects_.size(); ++read) {
        if (next < at.size() && at[next] == read) {
            objects_[read].reset();
            while (next < at.size() && at[next] == read) ++next;
            continue;
        }
        objects_[write++] = std::move(objects_[read]);
    }
    objects_.resize(write);
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object) return;
    std::vector<GameObject*> roots{object};
    DetachAndDelete(roots);
    // Compacts at once instead of leaving the nulls for ProcessDestroys.
    std::erase(behaviours_, nullptr);
    behavioursDirty_ = false;
    handlers_.Prune();
}

void Scene::UnloadCreatedBefore(uint64_t mark) {
    std::vector<GameObject*> roots;
    // Only roots are tested; children go with their root whatever their own creation order. An
    // object whose order equals the mark is kept.
    for (auto& go : objects_)
        if (!go->transform().parent() && !go->dontDestroyOnLoad_ && go->creationOrder_ < mark) roots.push_back(go.get());
    DetachAndDelete(roots);
    std::erase(behaviours_, nullptr);
    behavioursDirty_ = false;
    handlers_.Prune();
    delayed_.clear();
    doomedObjects_.clear();
    doomedComponents_.clear();
}

// Unlike an unload, this also takes the roots flagged to survive loads.
void Scene::Clear() {
    std::vector<GameObject*> roots;
    for (auto& go : objects_)
        if (!go->transform().parent()) roots.push_back(go.get());
    DetachAndDelete(roots);
    behaviours_.clear();
    pendingStart_.clear();
    pendingAwake_.clear();
    handlers_.Clear();
    delayed_.clear();
    doomedObjects_.clear();
    doomedComponents_.clear();
}

}  // namespace isles
