/*
 * Turns one pointer's position over the control into a vector of length 0 to 1 and feeds it to two
 * named input axes. The press claims the pointer, drags update the vector, and release or
 * disabling clears both, while layout moves the handle to match.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/scene/Fields.h"

namespace isles {

void Joystick::OnPointerDown(const PointerEvent& e) {
    if (pointer_ != kNone) return;  // one finger steers
    pointer_ = e.pointerId;
    Follow(e.position);
}

void Joystick::OnDrag(const PointerEvent& e) {
    if (e.pointerId == pointer_) Follow(e.position);
}

void Joystick::OnPointerUp(const PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    pointer_ = kNone;
    vector_ = {};
    WriteAxes(true);
}

void Joystick::OnDisable() {
    UiControl::OnDisable();
    if (!held()) return;
    pointer_ = kNone;
    vector_ = {};
    WriteAxes(true);
}

void Joystick::Follow(Vector2 screen) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const UiRect& r = rt->screenRect();
    float radius = std::min(r.w, r.h) * 0.5f;
    // On a 200 by 100 rectangle the radius is 50, so a touch 100 pixels right of centre gives (2,
    // 0), clamped to (1, 0).
    Vector2 v = radius > 0 ? Vector2::ClampMagnitude((screen - r.center()) / radius, 1) : Vector2{};
    vector_ = v.magnitude() < deadZone ? Vector2{} : v;
    WriteAxes(false);
}

void Joystick::WriteAxes(bool release) {
    InputState& in = Input::state();
    for (auto [axis, value] : {std::pair{&horizontalAxis, vector_.x}, std::pair{&verticalAxis, vector_.y}}) {
        if (axis->empty()) continue;
        // Release removes the override instead of writing zero, which would keep holding the axis.
        if (release)
            in.ClearAxisOverride(*axis);
        else
            in.SetAxisOverride(*axis, value);
    }
}

void Joystick::OnLayout(const UiRect& rect, Vector2 scale) {
    if (!handle) return;
    float radius = std::min(rect.w, rect.h) * 0.5f * handleRange;
    handle->anchorMin = handle->anchorMax = {0.5f, 0.5f};
    // The offset is in pixels, so dividing by the scale gives canvas units.
    handle->anchoredPosition = {scale.x > 0 ? vector_.x * radius / scale.x : 0, scale.y > 0 ? vector_.y * radius / scale.y : 0};
}

void Joystick::DeclareFields(FieldRegistry& f) {
    UiControl::DeclareFields(f);
    f.ReadOnly("inputVector", [this] { return FieldValue(vector_); });
}

}  // namespace isles
