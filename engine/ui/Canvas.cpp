/*
 * Finds whether a canvas is outermost, lays out its tree on request and registers it with the UI
 * system while it is enabled.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Fields.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/UiSystem.h"

namespace isles {

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

// With no hit list and no mesh, the walk only resolves rectangles and updates controls.
void Canvas::Layout(int screenWidth, int screenHeight) { CanvasWalk(screenWidth, screenHeight, nullptr, nullptr).Run(*this); }

void Canvas::OnEnable() {
    if (UiSystem* ui = UiSystem::Find()) ui->Register(this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = UiSystem::Find()) ui->Unregister(this);
}

void Canvas::DeclareFields(FieldRegistry& f) {
    f.Field("sortingOrder", sortingOrder);
    f.Field("scaleFactor", scaleFactor);
}

}  // namespace isles
