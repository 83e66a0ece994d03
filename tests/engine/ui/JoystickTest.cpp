/*
 * Moves an on-screen joystick with simulated touches and checks its vector, the named input axes
 * it feeds and the position of its handle. The vector is the touch's offset from the centre
 * divided by the radius, limited to length 1. Values update when a frame runs, while the handle's
 * rectangle is read after a further layout pass.
 */
#include "UiFixture.h"

namespace isles::testing {
namespace {

class JoystickTest : public UiFixture {
protected:
    JoystickTest() {
        stick = build.AddJoystick(hud(), "Move", {UiAnchor::BottomLeft, {80, 80}, {100, 100}});
        stick->horizontalAxis = "Horizontal";
        stick->verticalAxis = "Vertical";
        ui->UpdateLayout();
        area = stick->rectTransform()->screenRect();
    }
    Joystick* stick = nullptr;
    UiRect area;
};

TEST_F(JoystickTest, DragGivesAClampedVectorAndReleaseCentresIt) {
    Vector2 c = area.center();
    float r = area.w * 0.5f;
    // The radius is 80 pixels, so a touch landing 20 to the right already gives 0.25 without any
    // drag.
    input().SetTouch(0, c + Vector2{r * 0.25f, 0}, TouchPhase::Began);
    Frame();
    EXPECT_NEAR(stick->horizontal(), 0.25f, 1e-4f);
    // The offset is taken from the centre, not from where the touch began, so horizontal falls
    // back to 0.
    input().SetTouch(0, c + Vector2{0, r * 0.5f}, TouchPhase::Moved);
    Frame();
    EXPECT_NEAR(stick->vertical(), 0.5f, 1e-4f);
    EXPECT_NEAR(stick->horizontal(), 0, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.5f, 1e-4f);
    input().SetTouch(0, c + Vector2{-3 * r, 0}, TouchPhase::Moved);  // far outside: still length 1
    Frame();
    EXPECT_NEAR(stick->horizontal(), -1, 1e-4f);
    ui->UpdateLayout();
    // The handle is limited too: it stops at the rim, 80 pixels left of the centre, though the
    // touch is 240 away.
    EXPECT_NEAR(stick->handle->screenRect().center().x, c.x - r, 0.01f);

    input().SetTouch(0, c + Vector2{-3 * r, 0}, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(stick->inputVector(), (Vector2{}));
    EXPECT_FALSE(stick->held());
    ui->UpdateLayout();
    EXPECT_NEAR(stick->handle->screenRect().center().x, c.x, 0.01f);
}

TEST_F(JoystickTest, TwoThumbsSteerAndPressAtOnce) {
    log->Listen("ShootDown");
    log->Listen("ShootUp");
    Button* shoot = build.AddHoldButton(hud(), "Shoot", {UiAnchor::BottomRight, {-40, 40}, {60, 60}}, Icon::Circle, "ShootDown", "ShootUp");
    ui->UpdateLayout();
    Vector2 c = area.center();
    // Both touches begin in the same frame with different ids, and each must stay with the control
    // it landed on.
    input().SetTouch(7, c + Vector2{area.w * 0.5f, 0}, TouchPhase::Began);
    input().SetTouch(9, Centre(shoot), TouchPhase::Began);
    Frame();
    EXPECT_NEAR(stick->horizontal(), 1, 1e-4f);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"ShootDown"}));
    // Lifting the fire thumb leaves the stick held.
    input().SetTouch(9, Centre(shoot), TouchPhase::Ended);
    Frame();
    EXPECT_EQ(log->calls, (std::vector<std::string>{"ShootDown", "ShootUp"}));
    EXPECT_NEAR(stick->horizontal(), 1, 1e-4f);
}

}  // namespace
}  // namespace isles::testing
