/*
 * Decides whether a control may respond and passes its events to handlers the scene knows by name.
 */
#include "engine/ui/UiControl.h"

#include "engine/core/Debug.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace isles {

bool UiControl::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Starts at the control's own object and climbs to the root, so one blocking ancestor is
    // enough. A disabled CanvasGroup is ignored, but a disabled Canvas blocks.
    for (Transform* t = &transform(); t; t = t->parent()) {
        GameObject& go = t->gameObject();
        if (auto* g = go.GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
        if (auto* c = go.GetComponent<Canvas>(); c && !c->enabled()) return false;
    }
    return true;
}

void UiControl::OnDisable() {
    // A control disabled while held must not come back still pressed or hovered.
    pressCount_ = 0;
    hovered_ = false;
}

bool UiControl::InvokeHandler(const std::string& name, const std::string& arg) const {
    // An empty name means nothing was assigned and passes quietly; only a name without a handler
    // logs a warning.
    if (name.empty()) return false;
    if (gameObject().scene().handlers().Invoke(name, HandlerArg(arg))) return true;
    Debug::LogWarningf("{}: no handler named '{}' is bound", gameObject().name, name);
    return false;
}

void UiControl::DeclareFields(FieldRegistry& f) {
    f.Field("interactable", interactable);
    f.ReadOnly("pressed", [this] { return FieldValue(pressed()); });
}

}  // namespace isles
