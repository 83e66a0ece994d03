#pragma once
/// Lookups of partner components whose classes live in modules that link the caller's (the game
/// manager from water and helicopter; the vehicle manager from helicopter).
///
/// A typed lookup (GetComponent<T>, which uses dynamic_cast) would need the partner's type
/// information at link time and close a module cycle. A component is found by its class name
/// instead and then read through the complete type, which needs only the header.
#include <string_view>
#include <type_traits>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace isles {

/// The first component on `go` whose class is named `typeName`, as a T (null when none).
template <typename T>
T* FindPartnerOn(const GameObject& go, std::string_view typeName) {
    static_assert(std::is_base_of_v<Component, T>);
    for (const auto& c : go.components())
        if (c->TypeName() == typeName) return static_cast<T*>(c.get());
    return nullptr;
}

/// The first such component on `go` or one of its ancestors.
template <typename T>
T* FindPartnerInParent(const GameObject& go, std::string_view typeName) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (T* found = FindPartnerOn<T>(t->gameObject(), typeName)) return found;
    return nullptr;
}

/// The component of that class on the object carrying `tag` in the current engine's scene.
template <typename T>
T* FindTaggedPartner(std::string_view tag, std::string_view typeName) {
    if (!Engine::HasCurrent()) return nullptr;
    GameObject* go = Engine::Current().scene().FindWithTag(tag);
    return go ? FindPartnerOn<T>(*go, typeName) : nullptr;
}

}  // namespace isles
