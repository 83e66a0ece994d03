/*
 * Checks that drawing the HUD repeatedly gives exactly the list a fresh build would give. Drawn
 * copies a draw list into a DrawnList, which owns its vertices, indices and batches and can be
 * compared after the source list is gone. Tests draw, change something, draw again and compare
 * whole lists, so a stale vertex, clip or batch left from an earlier frame shows up as a
 * difference.
 */
#include <cstring>
#include <string>

#include "UiFixture.h"

namespace isles::testing {
namespace {

// Everything the renderer reads from a draw list, compared exactly.
struct DrawnList {
    std::string vertexBytes;
    std::vector<uint32_t> indices;
    std::vector<std::string> batches;
    // Compared by address, so equal lists must refer to the same texture objects, not just to
    // equal pixels.
    std::vector<const OverlayTexture*> textures;
    bool operator==(const DrawnList&) const = default;
};

DrawnList Drawn(const OverlayDrawList& l) {
    DrawnList d;
    // Vertices are compared byte for byte with no tolerance, so even a tiny rounding difference
    // counts as a change.
    d.vertexBytes.assign(reinterpret_cast<const char*>(l.vertices.data()), l.vertices.size() * sizeof(OverlayVertex));
    d.indices = l.indices;
    // Each batch is flattened into text for comparison; a field not written here would go
    // unnoticed if it differed.
    for (const OverlayBatch& b : l.batches)
        d.batches.push_back(std::to_string(b.textureId) + " " + std::to_string(b.firstIndex) + " " + std::to_string(b.indexCount) + " " +
                            std::to_string(b.clip) + " " + std::to_string(b.clipX) + " " + std::to_string(b.clipY) + " " +
                            std::to_string(b.clipW) + " " + std::to_string(b.clipH));
    d.textures = l.textures;
    return d;
}

class OverlayReuseTest : public UiFixture {
protected:
    struct Hud {
        RectTransform* panel = nullptr;
        Text* label = nullptr;
        Image* ring = nullptr;
    };
    // A rounded outlined panel holding a shadowed label and a cooldown ring, next to a
    // clipped scroll list with a button, so texture, clip and batch changes interleave.
    Hud BuildHud(Canvas* on, const std::string& text) {
        Hud h;
        Image* panel = build.AddRect(&on->transform(), "Panel", {UiAnchor::TopLeft, {160, -80}, {300, 120}}, {0.1f, 0.2f, 0.3f, 0.8f}, 12);
        panel->outlineWidth = 2;
        h.panel = panel->rectTransform();
        h.label = build.AddLabel(&panel->transform(), "Label", {UiAnchor::Center, {0, 20}, {280, 40}}, text, 20);
        h.label->shadow = true;
        h.ring = build.AddIcon(&panel->transform(), "Ring", {UiAnchor::Bottom, {0, 30}, {40, 40}}, Icon::Ring, Color::white());
        h.ring->type = ImageType::Filled;
        h.ring->fillAmount = 0.4f;
        ScrollRect* list = build.AddScrollList(&on->transform(), "List", {UiAnchor::Center, {}, {300, 200}}, 600);
        build.AddButton(&list->content->transform(), "Go", {UiAnchor::Top, {0, -30}, {200, 50}}, "Go", "Go");
        return h;
    }
    DrawnList Draw() {
        ui->UpdateLayout();
        OverlayDrawList list;
        ui->BuildOverlay(list, 1280, 720);
        return Drawn(list);
    }
};

TEST_F(OverlayReuseTest, AnUnchangedHudDrawsTheSameListAgain) {
    BuildHud(canvas, "Speed 42");
    const DrawnList first = Draw();
    ASSERT_FALSE(first.indices.empty());
    EXPECT_EQ(Draw(), first);
    EXPECT_EQ(Draw(), first);
}

TEST_F(OverlayReuseTest, ChangedWidgetsDrawAsAFreshlyBuiltHud) {
    Hud hud = BuildHud(canvas, "Speed 42");
    const DrawnList before = Draw();
    // Another unchanged draw, so the edits below follow a repeated frame and not just the first
    // one.
    Draw();
    hud.label->text = "Speed 107";
    hud.ring->fillAmount = 0.9f;
    hud.panel->anchoredPosition = {200, -100};
    const DrawnList changed = Draw();
    // Proves the edits show at all; without it, a list that never changed would pass the next
    // check.
    EXPECT_NE(changed, before);
    EXPECT_EQ(Draw(), changed);

    // The edited HUD is hidden, so the next list comes from the new one alone. That HUD is given
    // the same final text, fill and position, and must match exactly.
    canvas->gameObject().SetActive(false);
    Canvas* fresh = build.CreateCanvas("Fresh HUD");
    Hud again = BuildHud(fresh, "Speed 107");
    again.ring->fillAmount = 0.9f;
    again.panel->anchoredPosition = {200, -100};
    EXPECT_EQ(Draw(), changed);
}

TEST_F(OverlayReuseTest, AnotherScreenSizeLaysTheHudOutAgain) {
    BuildHud(canvas, "Speed 42");
    const DrawnList wide = Draw();
    OverlayDrawList small;
    // Draw is fixed to 1280 by 720, so the smaller screen is laid out and built by hand.
    Screen::SetSize(800, 600);
    ui->UpdateLayout();
    ui->BuildOverlay(small, 800, 600);
    EXPECT_NE(Drawn(small), wide);
    Screen::SetSize(1280, 720);
    EXPECT_EQ(Draw(), wide);
}

}  // namespace
}  // namespace isles::testing
