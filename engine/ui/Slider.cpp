/*
 * Holds a number within a range and maps it to and from a horizontal position. Pointer events end
 * in SetValue, which may call the handler; OnLayout later turns the value into anchors for the
 * fill and handle.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/scene/Fields.h"

namespace isles {

float Slider::Clean(float v) const {
    if (!std::isfinite(v)) v = min_;
    // The bounds may be given in either order.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = Mathf::Clamp(v, lo, hi);
    return whole_ ? std::round(v) : v;
}

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    SetValue(value_);
}

void Slider::SetWholeNumbers(bool whole) {
    whole_ = whole;
    SetValue(value_);
}

void Slider::SetValue(float v) {
    // The old value is read through the current range. After SetRange or SetWholeNumbers it is
    // therefore already adjusted, and the handler is not called for that adjustment.
    float before = value();
    value_ = Clean(v);
    if (value_ != before) InvokeHandler(onValueChanged, FieldRegistry::ToText(FieldValue(value_)));
}

float Slider::normalizedValue() const { return Mathf::InverseLerp(min_, max_, value()); }

void Slider::SetFromPointer(Vector2 screen) {
    if (!rectTransform()) return;
    const UiRect& r = rectTransform()->screenRect();
    // With the rectangle at x 100 and 200 wide, a pointer at 150 gives 0.25, or 2.5 in a range of
    // 0 to 10.
    float t = Mathf::Clamp01(Mathf::SafeDivide(screen.x - r.x, r.w));
    SetValue(Mathf::LerpUnclamped(min_, max_, t));
}

void Slider::OnPointerDown(const PointerEvent& e) { SetFromPointer(e.position); }
void Slider::OnDrag(const PointerEvent& e) { SetFromPointer(e.position); }

void Slider::OnLayout(const UiRect&, Vector2) {
    float t = normalizedValue();
    if (fillRect) {
        fillRect->anchorMin = {0, 0};
        fillRect->anchorMax = {t, 1};
        fillRect->anchoredPosition = {};
        fillRect->sizeDelta = {0, 0};
    }
    if (handleRect) {
        handleRect->anchorMin = {t, 0.5f};
        handleRect->anchorMax = {t, 0.5f};
        handleRect->anchoredPosition = {0, 0};
    }
}

void Slider::DeclareFields(FieldRegistry& f) {
    UiControl::DeclareFields(f);
    f.Field("value", value_);
    f.ReadOnly("minValue", [this] { return FieldValue(min_); });
    f.ReadOnly("maxValue", [this] { return FieldValue(max_); });
}

}  // namespace isles
