/*
 * Renders a HUD offscreen through the real renderer and judges the resulting pixels. The systems,
 * camera and widgets are set up first, two frames run, and the last one is read back. The picture
 * is also written to the temp directory for viewing, but no check reads it again. Colours are
 * tested against loose bounds at points derived from each widget's laid-out rectangle, so no
 * reference image is needed. The slider, joystick, input field and pause icon are drawn without
 * pixel checks of their own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/Screen.h"
#include "engine/platform/FileIO.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace isles::testing {
namespace {

constexpr int kW = 640, kH = 360;

// Draws every kind of HUD widget offscreen, saves the frame as a PNG and checks it by content.
TEST(HudRender, WidgetsOfEveryKindShowWhereTheyAre) {
    // SDL picks its video driver when video starts, so this must be set before the offscreen
    // context is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    TestWorld world;
    auto rs = RenderSystem::CreateOffscreen(kW, kH);
    ASSERT_TRUE(rs) << "no offscreen OpenGL context";
    // Ownership moves into the engine; the raw pointer is kept for reading the frame back later.
    RenderSystem* renderer = world.engine().AddSystem(std::move(rs));
    UiSystem* ui = world.engine().AddSystem(std::make_unique<UiSystem>());
    // The UI is laid out at the size of the render target, so rectangle coordinates can be used
    // directly as pixel positions.
    Screen::SetSize(kW, kH);
    world.scene().Create("Camera")->AddComponent<Camera>();

    UiBuilder b(world.scene());
    Transform* hud = &b.CreateCanvas("HUD")->transform();
    b.AddRect(hud, "Backdrop", {}, Color::FromBytes(20, 24, 36))->rectTransform()->Stretch();
    Image* red = b.AddRect(hud, "Red", {UiAnchor::TopLeft, {10, -10}, {60, 40}}, Color::red());
    Image* title = b.AddPanel(hud, "TitlePanel", {UiAnchor::Top, {0, -10}, {200, 50}});
    Text* cjk = b.AddLabel(&title->transform(), "Loading", {}, "加载... 挑战赛", 24);
    cjk->rectTransform()->Stretch();
    Button* go = b.AddButton(hud, "Go", {UiAnchor::Center, {0, 0}, {160, 50}}, "GO", "Go");
    Image* ring = b.AddRect(hud, "Cooldown", {UiAnchor::BottomRight, {-20, 20}, {80, 80}}, Color::green());
    ring->type = ImageType::Filled;
    ring->fillAmount = 0.25f;
    b.AddSlider(hud, "Health", {UiAnchor::BottomLeft, {20, 20}, {120, 14}}, 0, 100, 60, b.theme().danger);
    b.AddJoystick(hud, "Stick", {UiAnchor::BottomLeft, {20, 60}, {80, 80}});
    b.AddInputField(hud, "Password", {UiAnchor::Center, {0, -80}, {160, 28}}, "Password", ContentType::Password)->text = "abc";
    b.AddIconButton(hud, "Pause", {UiAnchor::TopRight, {-10, -10}, {40, 40}}, Icon::Pause, "PauseToggle");

    world.Frames(2);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadLastFrame(rgba, w, h));
    ASSERT_EQ(w, kW);
    std::string png;
    ASSERT_TRUE(ScreenCapture::EncodePng(rgba, w, h, png));
    std::string path = (std::filesystem::temp_directory_path() / "isles-ui-hud.png").string();
    ASSERT_TRUE(FileIO::WriteFileAtomically(path, png));

    // Pixels in UI coordinates (origin bottom-left).
    auto at = [&](Vector2 p) {
        // The image's first row is the top one while UI y grows upward, hence the flip: y = 0
        // reads row 359 of 360. Callers must pass points inside the image, as nothing is clamped.
        int x = static_cast<int>(p.x), y = h - 1 - static_cast<int>(p.y);
        const uint8_t* px = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return std::array<int, 3>{px[0], px[1], px[2]};
    };
    auto rectOf = [](const Component* c) { return c->gameObject().GetComponent<RectTransform>()->screenRect(); };

    auto r = at(rectOf(red).center());
    EXPECT_GT(r[0], 200);
    EXPECT_LT(r[1], 40);
    UiRect button = rectOf(go);
    // Sampled near the left edge at mid-height to miss the centred "GO" text.
    auto orange = at({button.x + 10, button.center().y});
    EXPECT_GT(orange[0], 200);
    EXPECT_GT(orange[1], 100);
    EXPECT_LT(orange[2], 90);

    // The CJK title has bright ink on the dark panel, but far from all of it.
    UiRect t = rectOf(cjk);
    // Two pixels are left out on each side. The lower bound fails if no glyphs are drawn, the
    // upper one if the area is filled solid.
    int bright = 0, total = 0;
    for (float y = t.y + 2; y < t.yMax() - 2; y += 1)
        for (float x = t.x + 2; x < t.xMax() - 2; x += 1, ++total)
            if (at({x, y})[0] > 180 && at({x, y})[1] > 180) ++bright;
    EXPECT_GT(bright, total / 30);
    EXPECT_LT(bright, total / 2);

    // A quarter radial fill covers the top-right quarter only.
    UiRect c = rectOf(ring);
    // Sample points sit in the middle of a quadrant. Where the fill is absent the dark backdrop
    // shows, whose green is only 24.
    EXPECT_GT(at({c.x + c.w * 0.75f, c.y + c.h * 0.75f})[1], 200);
    EXPECT_LT(at({c.x + c.w * 0.25f, c.y + c.h * 0.25f})[1], 100);
    EXPECT_LT(at({c.x + c.w * 0.75f, c.y + c.h * 0.25f})[1], 100);
    (void)ui;
}

}  // namespace
}  // namespace isles::testing
