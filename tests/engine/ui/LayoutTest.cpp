/*
 * Checks how anchors, pivots, sizes and scales become rectangles in screen pixels. Canvas units
 * are multiplied by the screen height over 450, and the width plays no part in that factor. Nodes
 * resolve against their parent's rectangle, so expected values are worked out from the canvas
 * downward. Rectangles are given as x, y, width and height from the bottom left.
 */
#include "UiFixture.h"

namespace isles::testing {
namespace {

using Layout = UiFixture;

TEST_F(Layout, CanvasScaleFollowsScreenHeightOverReference) {
    struct Case {
        int w, h;
        float scale;
    };
    for (Case c : {Case{1600, 900, 2.f}, Case{800, 450, 1.f}, Case{1280, 720, 1.6f}, Case{2400, 1080, 2.4f}}) {
        Screen::SetSize(c.w, c.h);
        ui->UpdateLayout();
        EXPECT_FLOAT_EQ(canvas->scaleFactor, c.scale) << c.h;
    }
}

TEST_F(Layout, AnchorsPivotPositionAndSizeResolveToScreenPixels) {
    Screen::SetSize(1600, 900);  // two pixels per unit
    RectTransform* corner = build.AddNode(hud(), "Corner", {UiAnchor::TopRight, {-20, -10}, {100, 50}});
    RectTransform* stretched = build.AddGroup(hud(), "Stretched");
    // The insets run left, bottom, right, top: at two pixels per unit the left and right ones take
    // 80 pixels off the width, the other two 120 off the height.
    stretched->Stretch(10, 20, 30, 40);
    RectTransform* band = build.AddNode(&stretched->transform(), "Band", {});
    band->anchorMin = {0.25f, 0};
    band->anchorMax = {0.75f, 0};
    band->pivot = {0.5f, 0};
    // Across, the anchors are apart, so -10 shrinks the span between them; vertically they
    // coincide, so 30 is the height itself.
    band->sizeDelta = {-10, 30};
    band->anchoredPosition = {0, 5};
    ui->UpdateLayout();

    ExpectRect(corner->screenRect(), {1600 - 40 - 200, 900 - 20 - 100, 200, 100});
    ExpectRect(stretched->screenRect(), {20, 40, 1600 - 80, 900 - 120});
    // Half the parent's width less 10 units, 30 units high, 5 units above the parent's bottom.
    ExpectRect(band->screenRect(), {20 + 380 + 10, 40 + 10, 760 - 20, 60});
}

TEST_F(Layout, LocalScaleGrowsAboutThePivotAndScalesChildren) {
    RectTransform* box = build.AddNode(hud(), "Box", {UiAnchor::Center, {}, {100, 50}});
    box->transform().SetLocalScale({2, 2, 1});
    RectTransform* child = build.AddNode(&box->transform(), "Child", {UiAnchor::BottomLeft, {10, 0}, {10, 10}});
    ui->UpdateLayout();
    // Canvas scale times local scale gives 3.2, so the box is 320 by 160 pixels around (640, 360)
    // and the child sits 32 pixels in from its left edge.
    const float s = 1.6f * 2;
    ExpectRect(box->screenRect(), {640 - 50 * s, 360 - 25 * s, 100 * s, 50 * s});
    ExpectRect(child->screenRect(), {box->screenRect().x + 10 * s, box->screenRect().y, 10 * s, 10 * s});
}

TEST(LayoutWithoutSystem, CanvasLaysOutAsPlainData) {
    TestWorld world;
    UiBuilder build(world.scene());
    Canvas* canvas = build.CreateCanvas("Menu");
    RectTransform* node = build.AddNode(&canvas->transform(), "Node", {UiAnchor::BottomLeft, {0, 0}, {45, 45}});
    // Layout is called directly with a screen size, as no UiSystem exists here; 900 / 450 gives a
    // scale of 2.
    canvas->Layout(800, 900);
    EXPECT_FLOAT_EQ(canvas->scaleFactor, 2);
    ExpectRect(node->screenRect(), {0, 0, 90, 90});
}

}  // namespace
}  // namespace isles::testing
