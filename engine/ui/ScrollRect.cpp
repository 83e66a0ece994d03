#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/scene/Fields.h"

namespace isles {

void ScrollRect::OnDrag(const PointerEvent& e) {
    // Dragging up pulls the content up, toward its bottom end.
    if (scrollable_ > 0) position_ = Mathf::Clamp01(position_ - e.delta.y / scrollable_);
}

void ScrollRect::OnScroll(float amount) {
    if (scrollable_ > 0) position_ = Mathf::Clamp01(position_ + amount * scrollSensitivity * pixelScale_ / scrollable_);
}

void ScrollRect::OnLayout(const UiRect& rect, Vector2 scale) {
    pixelScale_ = scale.y;
    if (!content) return;
    // The viewport is this object or one of its children; content hangs from the viewport.
    UiRect view = rect;
    Vector2 viewScale = scale;
    if (viewport && viewport.get() != rectTransform()) view = viewport->Compute(rect, scale, &viewScale);
    UiRect c = content->Compute(view, viewScale);
    scrollable_ = std::max(0.f, c.h - view.h);
    float wantedTop = view.yMax() + (1 - position_) * scrollable_;
    if (viewScale.y > 0) content->anchoredPosition.y += (wantedTop - c.yMax()) / viewScale.y;
}

void ScrollRect::DeclareFields(FieldRegistry& f) {
    UiControl::DeclareFields(f);
    f.Field("verticalNormalizedPosition", position_);
}

}  // namespace isles
