/*
 * Edits a UTF-8 string through a caret counted in code points, converting to byte offsets only
 * where the string is changed. One shared reference holds the focused field, so activating one
 * field first ends the edit of another. Typing and keys change the text and caret, and layout then
 * copies the displayed form to the text component.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace isles {

int InputField::Length() const { return static_cast<int>(Utf8::Length(text)); }

void InputField::ActivateInputField() {
    if (isFocused()) return;
    // The other field's end-edit handler runs here, before this field takes focus.
    if (InputField* other = focused()) other->DeactivateInputField();
    focused_ = this;
    caret_ = Length();
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    // Focus is dropped before the handler runs, so a nested call returns early and the handler
    // fires once per edit.
    focused_ = nullptr;
    InvokeHandler(onEndEdit, text);
}

void InputField::Insert(const std::string& typed) {
    // The text is public and may have become shorter since the caret was set.
    caret_ = std::clamp(caret_, 0, Length());
    std::string accepted;
    int length = Length();
    for (char32_t cp : Utf8::Decode(typed)) {
        if (cp < 0x20 || cp == 0x7F) continue;
        // A minus sign passes only as the first character put at the very start, so "-1-2" typed
        // into an empty field gives "-12".
        if (contentType == ContentType::IntegerNumber && !(cp >= '0' && cp <= '9') && !(cp == '-' && caret_ == 0 && accepted.empty()))
            continue;
        if (characterLimit > 0 && length >= characterLimit) break;
        Utf8::Append(accepted, cp);
        ++length;
    }
    if (accepted.empty()) return;
    text.insert(Utf8::ByteOffset(text, static_cast<size_t>(caret_)), accepted);
    caret_ += static_cast<int>(Utf8::Length(accepted));
}

void InputField::ProcessKeyboard(const InputState& input) {
    caret_ = std::clamp(caret_, 0, Length());
    if (!input.inputString().empty()) Insert(input.inputString());
    auto erase = [this](int index) {
        size_t from = Utf8::ByteOffset(text, static_cast<size_t>(index));
        text.erase(from, Utf8::ByteOffset(text, static_cast<size_t>(index) + 1) - from);
    };
    // The caret steps back first, so the character before it is erased, however many bytes it
    // takes.
    if (input.GetKeyDown(Key::Backspace) && caret_ > 0) erase(--caret_);
    if (input.GetKeyDown(Key::Delete) && caret_ < Length()) erase(caret_);
    if (input.GetKeyDown(Key::Left)) caret_ = std::max(0, caret_ - 1);
    if (input.GetKeyDown(Key::Right)) caret_ = std::min(Length(), caret_ + 1);
    if (input.GetKeyDown(Key::Home)) caret_ = 0;
    if (input.GetKeyDown(Key::End)) caret_ = Length();
    // Handled last, so the handler receives the text with this frame's typing included.
    if (input.GetKeyDown(Key::Return)) DeactivateInputField();
}

std::string InputField::displayText() const {
    if (contentType != ContentType::Password) return text;
    return std::string(Utf8::Length(text), '*');
}

void InputField::OnPointerDown(const PointerEvent&) { ActivateInputField(); }

void InputField::OnLayout(const UiRect&, Vector2) {
    bool editing = isFocused();
    if (textComponent) {
        textComponent->text = displayText();
        // The caret blinks about twice a second while editing.
        bool blinkOn = std::fmod(Time::unscaledTime(), 1.06f) < 0.53f;
        // An index of -1 stands for no caret, used in the blink's off half and without focus.
        textComponent->caretIndex = editing && blinkOn ? std::clamp(caret_, 0, Length()) : -1;
    }
    if (placeholder) placeholder->SetEnabled(text.empty() && !editing);
}

void InputField::OnDisable() {
    UiControl::OnDisable();
    if (isFocused()) DeactivateInputField();
}

void InputField::DeclareFields(FieldRegistry& f) {
    UiControl::DeclareFields(f);
    // Password fields expose only their mask, so dumps and logs never carry the secret.
    f.ReadOnly("text", [this] { return FieldValue(displayText()); });
    f.ReadOnly("isFocused", [this] { return FieldValue(isFocused()); });
}

}  // namespace isles
