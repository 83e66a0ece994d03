#pragma once
/// A scene object: name, tag, layer, active flag, a transform and its components.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ObjectTag.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace isles {

class Scene;

class GameObject final : public Object {
public:
    std::string name;
    ObjectTag tag{*this};
    /// Physics and render layer, 0..31.
    int layer = 0;

    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Switches the object on or off, sending OnEnable / OnDisable down the hierarchy.
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }
    /// True once Destroy was called on this object or an ancestor.
    bool isDestroying() const { return destroying_; }

    /// Adds a component built from the arguments; its Awake runs now, or when the current
    /// construction scope ends, or when the object first becomes active.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    /// First component of type T on this object, or null.
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <typename T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    /// Every component of type T on this object.
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    /// First T on this object or a descendant (depth first); inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    /// Every T on this object and its descendants, depth first.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// First T on this object or an ancestor.
    template <typename T>
    T* GetComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    /// Every component attached, transform first.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls every behaviour's handler for a named message on this object (animation events).
    void SendMessage(const std::string& message);

private:
    friend class Scene;
    friend class Transform;
    friend class ObjectTag;
    /// The component as a T, or null: a final T is matched by its exact type, much cheaper than
    /// a dynamic cast through the hierarchy.
    template <typename T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (Transform* child : transform_->children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    void NotifyParentChanged();
    void RefreshActive();

    Scene* scene_;
    Transform* transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool dontDestroyOnLoad_ = false;
    uint64_t creationOrder_;  // orders the tag lists as the scene's object list is ordered
};

}  // namespace isles
