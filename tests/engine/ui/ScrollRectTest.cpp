/*
 * Tests a scroll list of ten entries by position, by drag and wheel, and by what its viewport
 * hides. The normalised position is 1 at the top and 0 at the bottom, and moving toward 0 raises
 * the content. Scroll distances are in pixels, at 1.6 per canvas unit. Changing the position takes
 * a layout pass to show in the rectangles.
 */
#include "UiFixture.h"

namespace isles::testing {
namespace {

class ScrollRectTest : public UiFixture {
protected:
    ScrollRectTest() {
        log->Listen("Pick");
        scroll = build.AddScrollList(hud(), "Maps", {UiAnchor::Center, {}, {208, 208}}, 1000);
        // Ten 100-unit entries from the top of the content.
        for (int i = 0; i < 10; ++i) {
            Button* b = build.AddButton(&scroll->content->transform(), "Entry", {UiAnchor::Top, {0, -100.f * i}, {180, 100}},
                                        "Map", "Pick", std::to_string(i));
            entries.push_back(b);
        }
        ui->UpdateLayout();
        view = scroll->viewport->screenRect();
    }
    ScrollRect* scroll = nullptr;
    std::vector<Button*> entries;
    UiRect view;
};

TEST_F(ScrollRectTest, NormalisedPositionPlacesTheContent) {
    const float s = 1.6f;
    // The viewport is 200 units high, which leaves 1000 - 200 = 800 units, or 1280 pixels, to
    // scroll.
    EXPECT_NEAR(scroll->scrollableHeight(), 800 * s, 0.01f);
    EXPECT_NEAR(scroll->content->screenRect().yMax(), view.yMax(), 0.01f);  // starts at the top
    scroll->SetVerticalNormalizedPosition(0.5f);
    ui->UpdateLayout();
    EXPECT_NEAR(scroll->content->screenRect().yMax(), view.yMax() + 400 * s, 0.01f);
    scroll->SetVerticalNormalizedPosition(0);
    ui->UpdateLayout();
    EXPECT_NEAR(scroll->content->screenRect().y, view.y, 0.01f);
}

TEST_F(ScrollRectTest, DraggingAnEntryScrollsInsteadOfClicking) {
    Vector2 start = Centre(entries[0]);
    MouseDown(start);
    MouseTo(start + Vector2{0, 40});
    MouseTo(start + Vector2{0, 160});
    MouseUp();
    EXPECT_TRUE(log->calls.empty());
    // The whole 160 pixels from the press count, so the position is 1 - 160 / 1280 = 0.875.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 160 / scroll->scrollableHeight(), 1e-4f);

    input().SetMousePosition(view.center());
    input().AddScroll(1);  // wheel up: back toward the top
    Frame();
    // One wheel step goes back 30 units, or 48 pixels, leaving 112 / 1280 scrolled: 0.9125.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - (160 - 30 * 1.6f) / scroll->scrollableHeight(), 1e-4f);
}

TEST_F(ScrollRectTest, EntriesOutsideTheViewportAreClippedForDrawingAndPointers) {
    // Entry 2 starts 200 units down: below the 200-unit viewport, though on screen.
    Vector2 hidden = Centre(entries[2]);
    // Confirms the premise: the entry's centre is at y = 120, below the viewport's bottom edge at
    // 200 but still on the screen.
    ASSERT_LT(hidden.y, view.y);
    Click(hidden);
    EXPECT_TRUE(log->calls.empty());
    Click(Centre(entries[0]));
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Pick:0"}));

    OverlayDrawList list;
    ui->BuildOverlay(list, 1280, 720);
    bool clippedToView = false;
    // One batch clipped exactly to the viewport is enough; batches outside the list need no clip.
    for (const OverlayBatch& b : list.batches)
        clippedToView |= b.clip && b.clipY == view.y && b.clipH == view.h && b.clipW == view.w;
    EXPECT_TRUE(clippedToView);
}

}  // namespace
}  // namespace isles::testing
