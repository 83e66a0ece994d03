#pragma once
/// A part attached to a GameObject. Lifecycle hooks here apply to every component (colliders,
/// renderers, behaviours); the per-frame hooks live on Behaviour.
#include <string>

#include "engine/scene/Object.h"

namespace isles {

class Behaviour;
class GameObject;
class Transform;
class FieldRegistry;

class Component : public Object {
public:
    ~Component() override = default;

    /// The object this component is attached to.
    GameObject& gameObject() const { return *gameObject_; }
    /// The object's transform (kept here: per-frame code asks for it constantly).
    Transform& transform() const { return *transform_; }
    /// Class name without namespace, as the scenario runner and dumps name it.
    std::string TypeName() const;

    /// Whether the component itself is switched on (meaningful for behaviours, colliders, renderers).
    bool enabled() const { return enabled_; }
    /// Switches the component on or off, sending OnEnable / OnDisable as its activity changes.
    void SetEnabled(bool value);
    /// Enabled and its object active in the hierarchy (kept on the component, so a manager's
    /// loop over its objects reads one cache line per object).
    bool isActiveAndEnabled() const { return activeAndEnabled_; }

    /// This component as a Behaviour, or null; cheaper than a dynamic_cast for per-step code.
    Behaviour* asBehaviour() const;
    /// Destroyed and waiting to be deleted at the end of the frame.
    bool isDestroyed() const { return destroyed_; }

    /// Declares the public fields the scenario runner and the state dump may read and set.
    virtual void DeclareFields(FieldRegistry&) {}

    // Lifecycle hooks, called by the scene.
    /// Once, when the component first becomes part of an active object after construction.
    virtual void Awake() {}
    /// Each time the component becomes active and enabled.
    virtual void OnEnable() {}
    /// Each time the component stops being active and enabled.
    virtual void OnDisable() {}
    /// Once, just before the component is deleted.
    virtual void OnDestroy() {}
    /// After the transform of its object or of an ancestor changed parent.
    virtual void OnTransformParentChanged() {}

private:
    friend class Behaviour;
    friend class GameObject;
    friend class Scene;
    /// Follows its object's activity in the hierarchy: active and enabled when also enabled.
    void SetHostActive(bool hostActive) {
        activeAndEnabled_ = enabled_ && hostActive;
        HandleTable::SetFlags(handleIndex(), (activeAndEnabled_ ? HandleSlot::Active : 0u) |
                                                 (hostActive ? HandleSlot::HostActive : 0u));
    }
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;
    bool enabled_ = true;
    bool activeAndEnabled_ = false;  // enabled_ and the object active in the hierarchy
    bool awoken_ = false;
    bool activeState_ = false;  // last state reported through OnEnable / OnDisable
    bool destroyed_ = false;
    bool constructing_ = false;  // Awake waits for the construction scope to close
    bool isBehaviour_ = false;
};

}  // namespace isles
