/*
 * Checks which control receives a pointer when several graphics lie under it, and whether a point
 * counts as being over the UI. Clicks are judged by the handler log, while Raycast and
 * RaycastCount show what was hit and how many graphics were there. Points are screen pixels with y
 * upward; the expected positions assume 1.6 pixels per canvas unit.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"

namespace isles::testing {
namespace {

using HitTest = UiFixture;

TEST_F(HitTest, TheLaterSiblingOnTopTakesTheClick) {
    log->Listen("Back");
    log->Listen("Front");
    build.AddButton(hud(), "Back", {UiAnchor::Center, {-30, 0}, {100, 40}}, "B", "Back");
    build.AddButton(hud(), "Front", {UiAnchor::Center, {30, 0}, {100, 40}}, "F", "Front");
    ui->UpdateLayout();
    // Back spans x 512 to 672 and Front 608 to 768. So 640 lies in both, while 640 - 112 = 528
    // lies in Back alone.
    const float s = 1.6f;
    Click({640, 360});              // both overlap here
    Click({640 - 70 * s, 360});     // only the back one
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Front", "Back"}));
}

TEST_F(HitTest, HigherCanvasesAndPanelsInFrontBlockWhatIsBehind) {
    log->Listen("Play");
    Button* play = build.AddButton(hud(), "Play", {UiAnchor::Center, {}, {100, 40}}, "Play", "Play");
    Canvas* popup = build.CreateCanvas("Popup", 5);
    // An empty canvas with a lower order must add nothing to the hit count below.
    build.CreateCanvas("Under", -1);
    Image* panel = build.AddPanel(&popup->transform(), "Dialog", {UiAnchor::Center, {}, {60, 60}});
    ui->UpdateLayout();

    Click({640, 360});
    EXPECT_TRUE(log->calls.empty());
    EXPECT_TRUE(ui->IsPointerOverUI(Vector2{640, 360}));
    EXPECT_EQ(ui->RaycastCount({640, 360}), 2);  // the dialog and the button under it
    EXPECT_EQ(ui->Raycast({640, 360})->node, panel->rectTransform());

    // A panel that lets pointers through no longer blocks.
    popup->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    // A frame runs between changing the group and clicking again.
    Frame();
    Click({640, 360});
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Play"}));
    EXPECT_EQ(ui->Raycast({640, 360})->control, play);
}

TEST_F(HitTest, LabelsAndIconsPassPointersToTheirButton) {
    log->Listen("Pause");
    Button* pause = build.AddIconButton(hud(), "Pause", {UiAnchor::TopRight, {-10, -10}, {40, 40}}, Icon::Pause, "PauseToggle");
    // The handler is swapped for the name the log listens for, so the click is recorded under
    // "Pause".
    pause->onClick = "Pause";
    ui->UpdateLayout();
    Click(Centre(pause));
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Pause"}));
    EXPECT_FALSE(ui->IsPointerOverUI(Vector2{10, 10}));
    EXPECT_EQ(ui->RaycastCount({10, 10}), 0);
}

TEST_F(HitTest, PointerOverUiFollowsTouchesAndTheMouse) {
    build.AddPanel(hud(), "Map", {UiAnchor::TopLeft, {0, 0}, {100, 100}});
    // The panel covers 160 by 160 pixels in the top-left corner, so the mouse at (5, 715) is
    // inside it and the touch at (1000, 100) is not.
    input().SetMousePosition({5, 715});
    input().SetTouch(1, {1000, 100}, TouchPhase::Began);
    Frame();
    // Pointer -1 is the mouse and 1 is the touch's own id; without an id, the mouse over the panel
    // is enough.
    EXPECT_TRUE(ui->IsPointerOverUI(-1));
    EXPECT_FALSE(ui->IsPointerOverUI(1));
    EXPECT_TRUE(ui->IsPointerOverUI());
    EXPECT_TRUE(UiSystem::PointerOverUI({5, 715}));
    input().SetMousePosition({640, 360});
    Frame();
    EXPECT_FALSE(ui->IsPointerOverUI());
}

}  // namespace
}  // namespace isles::testing
