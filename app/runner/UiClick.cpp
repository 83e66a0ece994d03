/*
 * Finds where to click for a named UI object, or explains why no click would reach it.
 * FindClickPoint first narrows the scene's objects to a single shown match, then lays out the UI,
 * takes the centre of the match and casts a ray there to see what would receive the click. Each
 * check that fails has its own error text, as a script's author has little else to go by.
 */
#include "app/runner/UiClick.h"

#include <fmt/format.h>

#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiSystem.h"

namespace isles {
namespace {

// Starts at the parent, so the object's own name does not count, and accepts a match at any
// height, not just the direct parent.
bool HasAncestorNamed(const GameObject& go, const std::string& name) {
    for (Transform* t = go.transform().parent(); t; t = t->parent())
        if (t->gameObject().name == name) return true;
    return false;
}

bool IsSelfOrBelow(const GameObject& node, const GameObject& target) {
    for (const Transform* t = &node.transform(); t; t = t->parent())
        if (&t->gameObject() == &target) return true;
    return false;
}

// Compares the whole text, and a Text that is disabled or inactive does not count.
bool Shows(const GameObject& go, const std::string& text) {
    for (const Text* t : go.GetComponentsInChildren<Text>())
        if (t->text == text && t->isActiveAndEnabled()) return true;
    return false;
}

std::string Describe(const GameObject& go) {
    Transform* parent = go.transform().parent();
    return parent ? fmt::format("'{}/{}'", parent->gameObject().name, go.name) : fmt::format("'{}'", go.name);
}

}  // namespace

std::optional<Vector2> FindClickPoint(Scene& scene, UiSystem& ui, const std::string& name, const std::string& showing,
                                      std::string& error) {
    // Splits at the last slash: "A/B/C" looks for "C" below an object whose whole name is "A/B".
    const auto slash = name.rfind('/');
    const std::string parent = slash == std::string::npos ? std::string() : name.substr(0, slash);
    const std::string own = slash == std::string::npos ? name : name.substr(slash + 1);
    std::vector<GameObject*> shown;
    bool exists = false;
    for (auto& go : scene.objects()) {
        if (go->isDestroying() || go->name != own || !go->GetComponent<RectTransform>()) continue;
        if (!parent.empty() && !HasAncestorNamed(*go, parent)) continue;
        // Noted before the visibility test, so the error can tell a hidden object from a
        // misspelled name.
        exists = true;
        if (go->activeInHierarchy() && (showing.empty() || Shows(*go, showing))) shown.push_back(go.get());
    }
    const std::string what = showing.empty() ? fmt::format("'{}'", name) : fmt::format("'{}' showing '{}'", name, showing);
    if (shown.empty()) {
        error = exists ? what + " is not shown" : fmt::format("no UI object is named '{}'", name);
        return std::nullopt;
    }
    if (shown.size() > 1) {
        error = fmt::format("{} shown UI objects are {}; name a parent as PARENT/{} or a text with 'showing'", shown.size(),
                            what, own);
        return std::nullopt;
    }
    GameObject& target = *shown.front();
    // Has to come before screenRect, or the rectangle could date from before the latest UI
    // changes.
    ui.UpdateLayout();
    const UiRect rect = target.GetComponent<RectTransform>()->screenRect();
    const Vector2 centre = rect.center();
    if (rect.w <= 0 || rect.h <= 0) {
        error = fmt::format("'{}' has no size on screen", name);
        return std::nullopt;
    }
    const UiHit* hit = ui.Raycast(centre);
    if (!hit || !hit->node) {
        error = fmt::format("nothing at the centre of '{}' ({:.0f}, {:.0f}) takes a click", name, centre.x, centre.y);
        return std::nullopt;
    }
    // A hit on a child, such as the label inside a button, counts as reaching the target; anything
    // outside its subtree covers it.
    if (!IsSelfOrBelow(hit->node->gameObject(), target)) {
        error = fmt::format("'{}' is covered at ({:.0f}, {:.0f}) by {}", name, centre.x, centre.y, Describe(hit->node->gameObject()));
        return std::nullopt;
    }
    // A hit without a control passes this test; only a control that refuses input is an error.
    if (hit->control && !hit->control->IsInteractable()) {
        error = fmt::format("'{}' is shown but not interactable", name);
        return std::nullopt;
    }
    return centre;
}

}  // namespace isles
