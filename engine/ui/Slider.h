#pragma once
/// A horizontal value bar: min, max, value (optionally whole numbers), a fill and a handle that
/// follow the value, dragged by mouse or touch; changes call the handler `onValueChanged`.
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiControl.h"

namespace isles {

class Slider final : public UiControl {
public:
    /// Stretched from the left edge to the value.
    Ref<RectTransform> fillRect;
    /// Moved along to the value.
    Ref<RectTransform> handleRect;
    std::string onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    void SetRange(float min, float max);
    void SetWholeNumbers(bool whole);
    /// The value, within the range (and whole when asked).
    float value() const { return Clean(value_); }
    /// Sets the value, calling the handler when it changes.
    void SetValue(float v);
    /// Sets the value without calling the handler (the HUD refreshing from state).
    void SetValueWithoutNotify(float v) { value_ = Clean(v); }
    /// The value as a 0..1 share of the range.
    float normalizedValue() const;

    void OnPointerDown(const PointerEvent& e) override;
    bool HandlesDrag() const override { return true; }
    void OnDrag(const PointerEvent& e) override;
    void OnLayout(const UiRect& rect, Vector2 scale) override;
    void DeclareFields(FieldRegistry& f) override;

private:
    float Clean(float v) const;
    void SetFromPointer(Vector2 screen);

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

}  // namespace isles
