#pragma once
/// An on/off switch: a click flips `isOn`, shows or hides its check mark object and calls the
/// handler named `onValueChanged` with "1" or "0".
#include <string>

#include "engine/scene/Handlers.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiControl.h"

namespace isles {

class GameObject;

class Toggle final : public UiControl, public Pressable {
public:
    bool isOn = false;
    /// Shown while on.
    Ref<GameObject> checkmark;
    std::string onValueChanged;

    /// Sets the state, calling the handler when it changes.
    void SetIsOn(bool on);

    const std::string& handlerName() const override { return onValueChanged; }
    const std::string& handlerArg() const override;
    bool CanPress() const override { return IsInteractable(); }
    void Press() override;

    void OnPointerClick(const PointerEvent&) override;
    void OnLayout(const UiRect& rect, Vector2 scale) override;
    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles
