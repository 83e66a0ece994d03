/*
 * Turns pointer events and direct presses into calls of named handlers, with listeners called
 * after the click handler, and tints a graphic on each layout.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace isles {

void Button::Press() {
    if (!CanPress()) return;
    InvokeHandler(onPointerDownHandler, argument);
    InvokeHandler(onPointerUpHandler, argument);
    Click();
}

void Button::OnPointerDown(const PointerEvent&) { InvokeHandler(onPointerDownHandler, argument); }
void Button::OnPointerUp(const PointerEvent&) { InvokeHandler(onPointerUpHandler, argument); }
void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::Click() {
    InvokeHandler(onClick, argument);
    // Copied: a listener may add listeners or destroy this button.
    auto calls = listeners_;
    for (auto& call : calls) call();
}

void Button::OnLayout(const UiRect&, Vector2) {
    Graphic* g = targetGraphic ? targetGraphic.get() : gameObject().GetComponent<Graphic>();
    if (!g) return;
    // Disabled wins over pressed, and pressed over hovered. CanvasWalk lays a control out before
    // drawing the graphic on the same object, so the tint shows in that pass.
    g->tint = !layoutInteractable() ? colors.disabled : pressed() ? colors.pressed : hovered() ? colors.highlighted : colors.normal;
}

void Button::DeclareFields(FieldRegistry& f) {
    UiControl::DeclareFields(f);
    f.Field("onClick", onClick);
    f.Field("argument", argument);
}

}  // namespace isles
