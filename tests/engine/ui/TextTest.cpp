/*
 * Checks how text becomes positioned glyph quads: which glyphs are drawn and at what pixel size,
 * how alignment, wrapping and best fit place them, and whether the colour's alpha reaches the
 * overlay vertices. Make adds a label and updates the UI layout, so the rectangle is up to date
 * before LayoutOf hands it to Text::Layout. A separate test feeds broken byte sequences to the
 * UTF-8 decoder.
 */
#include "UiFixture.h"

#include "engine/ui/UiMesh.h"
#include "engine/ui/Utf8.h"

namespace isles::testing {
namespace {

class TextTest : public UiFixture {
protected:
    Text* Make(const std::string& s, Vector2 size, int fontSize = 20) {
        Text* t = build.AddLabel(hud(), "Label", {UiAnchor::Center, {}, size}, s, fontSize, TextAnchor::UpperLeft);
        t->shadow = false;
        ui->UpdateLayout();
        return t;
    }
    const TextLayoutResult& LayoutOf(Text* t) {
        RectTransform* rt = t->rectTransform();
        return t->Layout(rt->screenRect(), rt->pixelScale());
    }
    // Sum of the atlas coverage under a glyph quad.
    static long Coverage(const GlyphQuad& q) {
        // Atlas coordinates are shares of the page size. v1 is the smaller of the two v values, so
        // it gives the first row; swapped, the loop would not run and the sum would stay 0.
        const OverlayTexture& page = *q.page;
        int x0 = static_cast<int>(q.u0 * page.width), x1 = static_cast<int>(q.u1 * page.width);
        int y0 = static_cast<int>(q.v1 * page.height), y1 = static_cast<int>(q.v0 * page.height);
        long sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += page.rgba[(static_cast<size_t>(y) * page.width + x) * 4 + 3];
        return sum;
    }
};

TEST_F(TextTest, ChineseLoadingTextRasterisesRealGlyphs) {
    ASSERT_TRUE(Font::Get(FontStyle::Regular).HasGlyph(U'加')) << "a CJK font (fonts-droid-fallback) is needed";
    Text* t = Make("加载... ", {200, 40});
    const TextLayoutResult& l = LayoutOf(t);
    ASSERT_EQ(l.quads.size(), 5u);  // two ideographs and three dots; the space draws nothing
    EXPECT_EQ(l.pixelSize, 32);     // 20 units at 1.6 pixels per unit
    for (const GlyphQuad& q : l.quads) EXPECT_GT(Coverage(q), 0);
    const GlyphQuad& jia = l.quads[0];
    EXPECT_GT(jia.x1 - jia.x0, 20);
    EXPECT_GT(jia.y1 - jia.y0, 20);
    EXPECT_GT(Coverage(jia), Coverage(l.quads[2]) * 4);  // an ideograph has far more ink than a dot
}

TEST_F(TextTest, NineWayAlignmentPlacesTheLineInTheBox) {
    Text* t = Make("Hi", {200, 100});
    struct Case {
        TextAnchor a;
        float fx, fy;  // where the ink's centre should sit as a share of the box
    };
    for (Case c : {Case{TextAnchor::UpperLeft, 0, 1}, Case{TextAnchor::MiddleCenter, 0.5f, 0.5f},
                   Case{TextAnchor::LowerRight, 1, 0}, Case{TextAnchor::MiddleLeft, 0, 0.5f}}) {
        t->alignment = c.a;
        const TextLayoutResult& l = LayoutOf(t);
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const GlyphQuad& q : l.quads) {
            x0 = std::min(x0, q.x0), x1 = std::max(x1, q.x1), y0 = std::min(y0, q.y0), y1 = std::max(y1, q.y1);
        }
        const UiRect& box = t->rectTransform()->screenRect();
        // Quads are measured from the box's corner, so box.x and box.y stay out. The ink's centre
        // lies half its width inside the edge: fx 0 gives half the width, fx 1 gives box.w less
        // half. Vertically the line height is used, not the ink's own height.
        float wantX = c.fx * box.w + (0.5f - c.fx) * (x1 - x0), wantY = c.fy * box.h + (0.5f - c.fy) * l.height;
        EXPECT_NEAR((x0 + x1) * 0.5f, wantX, 6) << static_cast<int>(c.a);
        EXPECT_NEAR((y0 + y1) * 0.5f, wantY, 10) << static_cast<int>(c.a);
    }
}

TEST_F(TextTest, WrapsAtSpacesOrBetweenIdeographsWithinTheWidth) {
    // The second text has no spaces, so it can only break between ideographs.
    for (const char* s : {"one two three four five six seven", "挑战赛挑战赛挑战赛挑战赛"}) {
        Text* t = Make(s, {50, 200}, 14);
        const TextLayoutResult& l = LayoutOf(t);
        EXPECT_GT(l.lineCount, 2) << s;
        for (const GlyphQuad& q : l.quads) EXPECT_LE(q.x1, t->rectTransform()->screenRect().w + 1) << s;
        t->wrap = false;
        EXPECT_EQ(LayoutOf(t).lineCount, 1) << s;
    }
}

TEST_F(TextTest, BestFitShrinksUntilTheTextFits) {
    Text* t = Make("CHALLENGE COMPLETE", {80, 20}, 30);
    t->wrap = false;
    t->bestFit = true;
    t->bestFitMinSize = 4;
    const TextLayoutResult& l = LayoutOf(t);
    // 30 units at 1.6 pixels per unit would be 48, so a smaller size shows that it shrank.
    EXPECT_LT(l.pixelSize, 48);
    EXPECT_LE(l.width, t->rectTransform()->screenRect().w + 0.5f);
}

TEST_F(TextTest, AlphaOfTheColourReachesTheVertices) {
    Text* t = Make("Loading", {200, 40});
    t->color = {1, 1, 1, 0.5f};
    OverlayDrawList list;
    ui->BuildOverlay(list, 1280, 720);
    ASSERT_FALSE(list.vertices.empty());
    // 0.5 of 255 is 127.5, rounded up to 128.
    for (const OverlayVertex& v : list.vertices) EXPECT_EQ(v.a, 128);
    EXPECT_FALSE(list.textures.empty());
}

TEST(Utf8Test, MalformedBytesDecodeAsReplacement) {
    // A three-byte sequence cut short gives one replacement for both of its bytes, not one each.
    EXPECT_EQ(Utf8::Decode("a\xE5\x8A"), (std::vector<char32_t>{U'a', 0xFFFD}));
    EXPECT_EQ(Utf8::Decode("\xC0\xAF"), (std::vector<char32_t>{0xFFFD}));  // overlong '/'
    EXPECT_EQ(Utf8::Decode("加"), (std::vector<char32_t>{U'加'}));
    EXPECT_EQ(Utf8::Length("挑战赛 "), 4u);
}

}  // namespace
}  // namespace isles::testing
