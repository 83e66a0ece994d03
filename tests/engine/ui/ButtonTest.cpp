/*
 * Drives buttons and toggles through simulated mouse and touch input as well as direct Press
 * calls, then checks which named handlers ran. Handlers are names, and the fixture's log records
 * each call to a name it listens for as "name" or "name:argument". The log accumulates over a
 * test, so expected lists include earlier calls unless the test clears it. Controls need a layout
 * pass before Centre can give a point to click.
 */
#include "UiFixture.h"

#include "engine/core/Debug.h"
#include "engine/ui/CanvasGroup.h"

namespace isles::testing {
namespace {

class ButtonTest : public UiFixture {
protected:
    ButtonTest() {
        log->Listen("EnterChallenge");
        log->Listen("AcceDown");
        log->Listen("AcceUp");
        button = build.AddButton(hud(), "Enter", {UiAnchor::Center, {}, {100, 40}}, "GO", "EnterChallenge", "1");
        ui->UpdateLayout();
    }
    Button* button = nullptr;
};

TEST_F(ButtonTest, ClickAndPressCallTheNamedHandlerWithItsArgument) {
    Click(Centre(button));
    EXPECT_EQ(log->calls, (std::vector<std::string>{"EnterChallenge:1"}));

    // Press through the base type involves no pointer, yet must reach the same handler, making
    // this the second logged call.
    Pressable* p = button;
    EXPECT_EQ(p->handlerName(), "EnterChallenge");
    ASSERT_TRUE(p->CanPress());
    p->Press();
    EXPECT_EQ(log->calls.size(), 2u);
}

TEST_F(ButtonTest, ReleasingAwayFromTheButtonDoesNotClick) {
    MouseDown(Centre(button));
    EXPECT_TRUE(button->pressed());
    // The pointer leaves before the release, so the press has to end without a click.
    MouseTo({5, 5});
    MouseUp();
    EXPECT_TRUE(log->calls.empty());
    EXPECT_FALSE(button->pressed());
}

TEST_F(ButtonTest, ButtonsThatCannotBePressedIgnoreClicksAndPress) {
    // Each case turns off one thing that a press depends on, either on the button itself or on
    // something above it.
    struct Case {
        const char* what;
        std::function<void()> disable;
    };
    GameObject* parent = world.scene().Create("Parent", hud());
    parent->AddComponent<RectTransform>()->Stretch();
    // The button moves under a stretched parent so that the parent's active state and its group
    // can be switched separately from the canvas.
    button->transform().SetParent(&parent->transform(), false);
    auto* group = parent->AddComponent<CanvasGroup>();
    const Case cases[] = {
        {"not interactable", [&] { button->interactable = false; }},
        {"object inactive", [&] { button->gameObject().SetActive(false); }},
        {"parent inactive", [&] { parent->SetActive(false); }},
        {"component disabled", [&] { button->SetEnabled(false); }},
        {"group not interactable", [&] { group->interactable = false; }},
        {"canvas disabled", [&] { canvas->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        // Read before disabling, so the click goes where the button stood while it could still be
        // pressed.
        Vector2 at = Centre(button);
        c.disable();
        EXPECT_FALSE(button->CanPress()) << c.what;
        Click(at);
        // Click goes through hit testing and Press doesn't, so both routes must refuse.
        button->Press();
        EXPECT_TRUE(log->calls.empty()) << c.what;
        // Everything is restored whichever case ran, so a new case needs its own undo line here.
        button->interactable = true;
        button->gameObject().SetActive(true);
        parent->SetActive(true);
        button->SetEnabled(true);
        group->interactable = true;
        canvas->SetEnabled(true);
        Frame();
        // Stops the test if the restore failed; otherwise the next case could pass merely because
        // the button was still disabled.
        ASSERT_TRUE(button->CanPress()) << c.what;
    }
}

TEST_F(ButtonTest, TouchButtonsReportDownAndUpAndReleaseWhenHiddenMidPress) {
    Button* gas = build.AddHoldButton(hud(), "Gas", {UiAnchor::BottomRight, {-20, 20}, {60, 60}}, Icon::ArrowUp, "AcceDown", "AcceUp");
    ui->UpdateLayout();
    Vector2 at = Centre(gas);

    input().SetTouch(3, at, TouchPhase::Began);
    Frame();
    EXPECT_EQ(log->calls, (std::vector<std::string>{"AcceDown"}));
    input().SetTouch(3, at, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(log->calls, (std::vector<std::string>{"AcceDown", "AcceUp"}));

    // Held while the vehicle controls are hidden: the release still arrives, so no flag sticks.
    log->calls.clear();
    input().SetTouch(4, at, TouchPhase::Began);
    Frame();
    // No Ended touch is sent, so hiding the button is the only thing that can produce AcceUp.
    gas->gameObject().SetActive(false);
    Frame();
    EXPECT_EQ(log->calls, (std::vector<std::string>{"AcceDown", "AcceUp"}));
}

TEST_F(ButtonTest, AnUnboundHandlerIsReportedNotIgnored) {
    // The capture has to exist before Press, which is when the unknown name is reported.
    ScopedLogCapture cap;
    button->onClick = "NoSuchHandler";
    button->Press();
    EXPECT_TRUE(cap.Contains("no handler named 'NoSuchHandler'"));
}

TEST_F(ButtonTest, PressedAndDisabledLooksTintTheGraphicNotItsColour) {
    auto* img = button->gameObject().GetComponent<Image>();
    Color set = img->color;
    MouseDown(Centre(button));
    // The tint is read after a layout pass, here and again below once the button is disabled.
    ui->UpdateLayout();
    EXPECT_EQ(img->tint, button->colors.pressed);
    MouseUp();
    button->interactable = false;
    ui->UpdateLayout();
    EXPECT_EQ(img->tint, button->colors.disabled);
    EXPECT_EQ(img->color, set);
}

TEST_F(ButtonTest, ToggleFlipsItsStateCheckmarkAndReportsIt) {
    log->Listen("ToggleRun");
    Toggle* run = build.AddToggle(hud(), "Run", {UiAnchor::TopLeft, {10, -10}, {120, 24}}, "Run", false, "ToggleRun");
    ui->UpdateLayout();
    Click(Centre(run));
    EXPECT_TRUE(run->isOn);
    EXPECT_TRUE(run->checkmark->activeSelf());
    // Press flips the toggle just as a click does, and the handler's argument is the new state: 1
    // for on, then 0 for off.
    run->Press();
    EXPECT_FALSE(run->isOn);
    EXPECT_FALSE(run->checkmark->activeSelf());
    EXPECT_EQ(log->calls, (std::vector<std::string>{"ToggleRun:1", "ToggleRun:0"}));
}

}  // namespace
}  // namespace isles::testing
