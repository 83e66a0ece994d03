#pragma once
/// An editable text box: a click gives it keyboard focus, typed text goes in at the caret,
/// Backspace/Delete/arrows/Home/End edit, Return or a click elsewhere ends the edit and calls
/// the handler `onEndEdit`. Password fields show one '*' per character; the text stays real.
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/UiControl.h"

namespace isles {

class InputState;
class Text;

/// What an input field accepts and how it shows it.
enum class ContentType { Standard, Password, IntegerNumber };

class InputField final : public UiControl {
public:
    std::string text;
    ContentType contentType = ContentType::Standard;
    /// Most characters (code points) kept; 0 for no limit.
    int characterLimit = 0;
    /// Shows the (masked) text and caret.
    Ref<Text> textComponent;
    /// Shown instead while the text is empty and the field is not being edited.
    Ref<Text> placeholder;
    std::string onEndEdit;

    /// The field with keyboard focus, or null (the scenario runner types into it).
    static InputField* focused() { return focused_.get(); }
    bool isFocused() const { return focused() == this; }
    /// Takes keyboard focus with the caret at the end.
    void ActivateInputField();
    /// Drops focus and calls the end-edit handler.
    void DeactivateInputField();

    /// Inserts typed text at the caret (control characters dropped, the limit kept).
    void Insert(const std::string& typed);
    /// Applies this frame's typing and editing keys.
    void ProcessKeyboard(const InputState& input);
    /// What the field shows: the text, or one '*' per character for passwords.
    std::string displayText() const;
    /// Caret position in code points.
    int caretPosition() const { return caret_; }

    void OnPointerDown(const PointerEvent&) override;
    void OnLayout(const UiRect& rect, Vector2 scale) override;
    void OnDisable() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    int Length() const;
    static inline Ref<InputField> focused_;
    int caret_ = 0;
};

}  // namespace isles
