/*
 * Keeps a switch's state, check mark and handler call in step, with presses and clicks both going
 * through SetIsOn.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace isles {

const std::string& Toggle::handlerArg() const {
    static const std::string on = "1", off = "0";
    return isOn ? on : off;
}

void Toggle::SetIsOn(bool on) {
    // Setting the same value again stays silent; the handler runs last, so it already sees the new
    // state.
    if (on == isOn) return;
    isOn = on;
    if (checkmark) checkmark->SetActive(isOn);
    InvokeHandler(onValueChanged, isOn ? "1" : "0");
}

void Toggle::Press() {
    if (CanPress()) SetIsOn(!isOn);
}

void Toggle::OnPointerClick(const PointerEvent&) { SetIsOn(!isOn); }

void Toggle::OnLayout(const UiRect&, Vector2) {
    // Catches up when isOn was written directly, without SetIsOn.
    if (checkmark && checkmark->activeSelf() != isOn) checkmark->SetActive(isOn);
}

void Toggle::DeclareFields(FieldRegistry& f) {
    UiControl::DeclareFields(f);
    f.Field("isOn", isOn);
}

}  // namespace isles
