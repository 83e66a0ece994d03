#pragma once
/// A vertical scroll view: `content` (a child of `viewport`, anchored to its top) moves up and
/// down under a drag or the mouse wheel; the viewport clips it. The position is normalised:
/// 1 shows the top of the content, 0 the bottom.
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiControl.h"

namespace isles {

class ScrollRect final : public UiControl {
public:
    Ref<RectTransform> content;
    /// The clipping window; this object's own rectangle when unset.
    Ref<RectTransform> viewport;
    /// Canvas units moved per wheel step.
    float scrollSensitivity = 30;

    float verticalNormalizedPosition() const { return position_; }
    /// Scrolls to a position (clamped to 0..1); applied at the next layout.
    void SetVerticalNormalizedPosition(float v) { position_ = Mathf::Clamp01(v); }
    /// How far the content can move, in pixels (0 when it fits).
    float scrollableHeight() const { return scrollable_; }

    bool HandlesDrag() const override { return true; }
    void OnDrag(const PointerEvent& e) override;
    bool HandlesScroll() const override { return true; }
    void OnScroll(float amount) override;
    void OnLayout(const UiRect& rect, Vector2 scale) override;
    void DeclareFields(FieldRegistry& f) override;

private:
    float position_ = 1;
    float scrollable_ = 0;
    float pixelScale_ = 1;
};

}  // namespace isles
