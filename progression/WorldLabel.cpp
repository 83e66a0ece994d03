/*
 * Projects the target's world position to the screen, converts it to canvas units and places the
 * text there, or hides the text when there is nothing to follow.
 */
#include "progression/WorldLabel.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace isles {

void WorldLabel::LateUpdate() {
    if (!text_) text_ = gameObject().GetComponent<Text>();
    if (!rect_) rect_ = gameObject().GetComponent<RectTransform>();
    Text* text = text_.get();
    RectTransform* rect = rect_.get();
    if (!text || !rect) return;
    const Transform* target = Target.get();
    const Camera* cam = Camera::main();
    if (!target || !cam || !target->gameObject().activeInHierarchy()) {
        // Only the text component is switched off, so this object keeps updating and can show it
        // again.
        text->SetEnabled(false);
        return;
    }
    const Vector3 screen = cam->WorldToScreenPoint(target->position());
    if (!canvas_) canvas_ = gameObject().GetComponentInParent<Canvas>();
    const Canvas* canvas = canvas_.get();
    const float scale = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1;
    text->SetEnabled(screen.z > 0);
    rect->anchorMin = rect->anchorMax = {0, 0};
    // Screen pixels become canvas units: 960 pixels at a scale of 1.5 is 640.
    rect->anchoredPosition = {screen.x / scale, screen.y / scale};
}

}  // namespace isles
