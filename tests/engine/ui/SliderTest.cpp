/*
 * Drags and clicks a 0 to 10 slider through simulated mouse input, then checks its value, its fill
 * and handle rectangles and the messages it reports. The constructor lays the UI out once and
 * keeps the slider's screen rectangle, from which At turns a share of the width into a pointer
 * position.
 */
#include "UiFixture.h"

namespace isles::testing {
namespace {

class SliderTest : public UiFixture {
protected:
    SliderTest() {
        log->Listen("MapScale");
        slider = build.AddSlider(hud(), "Scale", {UiAnchor::Center, {}, {200, 20}}, 0, 10, 0, build.theme().info);
        slider->onValueChanged = "MapScale";
        ui->UpdateLayout();
        rect = slider->rectTransform()->screenRect();
    }
    Vector2 At(float share) const { return {rect.x + rect.w * share, rect.center().y}; }
    Slider* slider = nullptr;
    UiRect rect;
};

TEST_F(SliderTest, DragMapsPointerXToTheValue) {
    struct Case {
        bool whole;
        float share, value;
    };
    // Shares map linearly, so 0.66 gives 6.6, rounded to 7 for whole numbers; 1.3 and -0.5 stop at
    // the ends.
    for (Case c : {Case{false, 0.25f, 2.5f}, Case{false, 0.66f, 6.6f}, Case{true, 0.66f, 7.f}, Case{true, 0.04f, 0.f},
                   Case{false, 1.3f, 10.f}, Case{false, -0.5f, 0.f}}) {
        slider->SetWholeNumbers(c.whole);
        slider->SetValueWithoutNotify(5);
        MouseDown(At(0.5f));
        MouseTo(At(c.share));
        EXPECT_NEAR(slider->value(), c.value, 1e-4f) << c.share << (c.whole ? " whole" : "");
        MouseUp();
    }
}

TEST_F(SliderTest, FillFollowsTheValueAndChangesAreReported) {
    MouseDown(At(0.3f));
    MouseUp();
    ui->UpdateLayout();
    EXPECT_NEAR(slider->fillRect->screenRect().w, rect.w * 0.3f, 0.01f);
    EXPECT_NEAR(slider->handleRect->screenRect().center().x, At(0.3f).x, 0.01f);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"MapScale:3"}));

    slider->SetValue(42);  // out of range: clamped
    EXPECT_EQ(slider->value(), 10);
    slider->SetValueWithoutNotify(4);
    // SetValue added one entry and SetValueWithoutNotify none.
    EXPECT_EQ(log->calls.size(), 2u);
}

}  // namespace
}  // namespace isles::testing
