#pragma once
/// An on-screen stick: a touch or mouse drag inside its area gives a vector of length at most
/// 1 from the centre; the handle follows the finger and springs back to the centre on release.
/// It can also drive two named input axes while held.
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiControl.h"

namespace isles {

class Joystick final : public UiControl {
public:
    /// The knob moved with the finger.
    Ref<RectTransform> handle;
    /// How far the knob travels, as a share of the area's radius.
    float handleRange = 1;
    /// Vectors shorter than this read as zero.
    float deadZone = 0;
    /// Axes held at the vector while the stick is used ("Horizontal", "Vertical"); empty for none.
    std::string horizontalAxis;
    std::string verticalAxis;

    Vector2 inputVector() const { return vector_; }
    float horizontal() const { return vector_.x; }
    float vertical() const { return vector_.y; }
    bool held() const { return pointer_ != kNone; }

    void OnPointerDown(const PointerEvent& e) override;
    bool HandlesDrag() const override { return true; }
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnLayout(const UiRect& rect, Vector2 scale) override;
    void OnDisable() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    static constexpr int kNone = -1000;
    void Follow(Vector2 screen);
    void WriteAxes(bool release);
    int pointer_ = kNone;
    Vector2 vector_;
};

}  // namespace isles
