/*
 * Exercises text entry from focus through typing to the end of an edit. Typed text and keys go to
 * the input state and take effect when a frame runs, and they reach whichever field holds the
 * focus. That focus is one static value shared by all fields, so clicking one field takes it from
 * another. The displayed text is separate from the stored text and is refreshed by layout.
 */
#include "UiFixture.h"

#include "engine/scene/Fields.h"

namespace isles::testing {
namespace {

class InputFieldTest : public UiFixture {
protected:
    InputFieldTest() {
        log->Listen("EndEdit");
        field = build.AddInputField(hud(), "Password", {UiAnchor::Center, {}, {200, 30}}, "Password", ContentType::Password);
        field->onEndEdit = "EndEdit";
        other = build.AddInputField(hud(), "Email", {UiAnchor::Center, {0, 60}, {200, 30}}, "E-mail");
        ui->UpdateLayout();
    }
    void Type(const std::string& s) {
        input().AddText(s);
        Frame();
    }
    void Press(Key k) {
        input().SetKey(k, true);
        Frame();
        // The release gets its own frame, so pressing the same key twice in a row counts as two
        // presses.
        input().SetKey(k, false);
        Frame();
    }
    InputField* field = nullptr;
    InputField* other = nullptr;
};

TEST_F(InputFieldTest, ClickFocusesAndTypingEditsWhilePasswordsShowStars) {
    Type("ignored");  // nothing focused yet
    Click(Centre(field));
    ASSERT_EQ(InputField::focused(), field);
    Type("s3cr");
    // The newline is not stored and the field stays focused: the Backspace that follows removes
    // the "!".
    Type("et!\n");
    Press(Key::Backspace);
    EXPECT_EQ(field->text, "s3cret");
    ui->UpdateLayout();
    EXPECT_EQ(field->textComponent->text, "******");
    EXPECT_FALSE(field->placeholder->enabled());

    // The declared field must give stars as well, so the password doesn't show through the
    // registry.
    FieldRegistry fields;
    field->DeclareFields(fields);
    EXPECT_EQ(FieldRegistry::ToText(fields.Find("text")->get()), "******");
}

TEST_F(InputFieldTest, CaretEditingLimitsAndMultibyteCharacters) {
    field->contentType = ContentType::Standard;
    // The limit counts characters, not bytes: the text below is five characters but eleven bytes
    // in UTF-8.
    field->characterLimit = 5;
    Click(Centre(field));
    Type("挑战赛ab");
    Type("cd");  // over the limit
    EXPECT_EQ(field->text, "挑战赛ab");
    // The caret goes from 5 to 3, just after 赛. Backspace leaves it at 2 and typing "x" moves it
    // to 3.
    Press(Key::Left);
    Press(Key::Left);
    Press(Key::Backspace);  // removes 赛 as one character
    EXPECT_EQ(field->text, "挑战ab");
    Type("x");
    EXPECT_EQ(field->text, "挑战xab");
    EXPECT_EQ(field->caretPosition(), 3);
    Press(Key::Home);
    Press(Key::Delete);
    EXPECT_EQ(field->text, "战xab");
}

TEST_F(InputFieldTest, ReturnOrAClickElsewhereEndsTheEdit) {
    Click(Centre(field));
    Type("abc");
    Press(Key::Return);
    EXPECT_EQ(InputField::focused(), nullptr);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"EndEdit:abc"}));

    Click(Centre(field));
    Click(Centre(other));
    EXPECT_EQ(InputField::focused(), other);
    Click({5, 5});
    EXPECT_EQ(InputField::focused(), nullptr);
    // Leaving the first field logs the second call. The other field has no end handler, so leaving
    // it adds nothing.
    EXPECT_EQ(log->calls.size(), 2u);
    Type("zzz");
    EXPECT_EQ(other->text, "");
}

}  // namespace
}  // namespace isles::testing
