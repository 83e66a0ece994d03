/*
 * Tests the geometry that images add to the overlay draw list, without a renderer. Draw collects
 * the list for a 1280 by 720 screen, and Area sums its triangles so that a fill or a rounded
 * corner can be compared with a calculated size. Vertex bounds then show on which side the covered
 * part lies. The icon test stands apart from the fixture and reads the atlas pixels directly.
 */
#include "UiFixture.h"

#include <cmath>

namespace isles::testing {
namespace {

class ImageTest : public UiFixture {
protected:
    ImageTest() {
        image = build.AddRect(hud(), "Fill", {UiAnchor::Center, {}, {100, 100}}, Color::white());
        ui->UpdateLayout();
        // Stored once, so tests may change fill, corners or sprite but not the size or position.
        // At 1.6 pixels per unit it is 160 by 160 pixels.
        box = image->rectTransform()->screenRect();
    }
    OverlayDrawList Draw() {
        OverlayDrawList list;
        ui->BuildOverlay(list, 1280, 720);
        return list;
    }
    // Covered area: each triangle weighted by its mean vertex alpha (soft edges count half).
    static float Area(const OverlayDrawList& l) {
        float a = 0;
        for (size_t i = 0; i + 2 < l.indices.size(); i += 3) {
            const OverlayVertex &p = l.vertices[l.indices[i]], &q = l.vertices[l.indices[i + 1]], &r = l.vertices[l.indices[i + 2]];
            // Alphas of 255, 255 and 0 give 510 / 765, so that triangle counts for two thirds of
            // its area.
            float weight = (p.a + q.a + r.a) / (3 * 255.f);
            // The absolute value makes winding irrelevant. Overlapping triangles would be counted
            // twice.
            a += std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) * 0.5f * weight;
        }
        return a;
    }
    Image* image = nullptr;
    UiRect box;
};

TEST_F(ImageTest, HorizontalFillCutsFromItsOrigin) {
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    image->fillOrigin = FillOrigin::Left;
    image->fillAmount = 0.3f;
    OverlayDrawList l = Draw();
    EXPECT_NEAR(Area(l), box.w * box.h * 0.3f, 1);
    // The area alone can't tell left from right. Here no vertex may pass 560 + 48 = 608, and for
    // the right origin none may lie below 720 - 48 = 672.
    for (const OverlayVertex& v : l.vertices) EXPECT_LE(v.x, box.x + box.w * 0.3f + 1e-3f);
    image->fillOrigin = FillOrigin::Right;
    for (const OverlayVertex& v : Draw().vertices) EXPECT_GE(v.x, box.xMax() - box.w * 0.3f - 1e-3f);
}

TEST_F(ImageTest, RadialFillSweepsClockwiseFromTheTop) {
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Radial360;
    // Only multiples of one eighth work here, because on a square the swept area matches the swept
    // angle just at those steps. At 0.1 the sector is about 2325 pixels, not 2560.
    for (float amount : {0.125f, 0.25f, 0.5f, 0.75f, 0.875f, 1.f}) {
        image->fillAmount = amount;
        EXPECT_NEAR(Area(Draw()), box.w * box.h * amount, 2) << amount;
    }
    image->fillAmount = 0.25f;  // the top-right quarter
    Vector2 c = box.center();
    for (const OverlayVertex& v : Draw().vertices) {
        EXPECT_GE(v.x, c.x - 1e-3f);
        EXPECT_GE(v.y, c.y - 1e-3f);
    }
    image->fillClockwise = false;  // the top-left quarter
    for (const OverlayVertex& v : Draw().vertices) EXPECT_LE(v.x, c.x + 1e-3f);
    image->fillAmount = 0;
    EXPECT_TRUE(Draw().indices.empty());
}

TEST_F(ImageTest, RoundedCornersTrimTheRectangle) {
    image->cornerRadius = 20;
    float full = box.w * box.h, r = 20 * 1.6f;
    // Four corner squares of side r lose all but a full circle: with r = 32, about 879 of the
    // 25600 pixels go.
    float expected = full - (4 - Mathf::PI) * r * r;
    EXPECT_NEAR(Area(Draw()), expected, full * 0.01f);
}

TEST_F(ImageTest, RenderTextureSpritesNameTheRendererTexture) {
    image->sprite = Sprite::FromTextureId(kRenderTextureIdBase + 5);
    OverlayDrawList l = Draw();
    ASSERT_EQ(l.batches.size(), 1u);
    EXPECT_EQ(l.batches[0].textureId, kRenderTextureIdBase + 5);
    EXPECT_TRUE(l.textures.empty());
    // v = 0 is the top row: the top edge samples v = 0.
    for (const OverlayVertex& v : l.vertices) EXPECT_FLOAT_EQ(v.v, v.y > box.center().y ? 0.f : 1.f);
}

TEST(IconLibraryTest, EveryIconHasAShapeInsideItsSquare) {
    for (int i = 1; i < static_cast<int>(Icon::Count); ++i) {
        auto icon = static_cast<Icon>(i);
        const AtlasRegion& r = IconLibrary::Get(icon, 64);
        ASSERT_EQ(r.width, 64) << IconLibrary::Name(icon);
        long ink = 0;
        // Adding 0.5 before truncating rounds to the nearest texel, so a product such as 63.9999
        // gives 64 and not 63.
        int x0 = static_cast<int>(r.u0 * r.page->width + 0.5f), y0 = static_cast<int>(r.v0 * r.page->height + 0.5f);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) ink += r.page->rgba[(static_cast<size_t>(y0 + y) * r.page->width + x0 + x) * 4 + 3];
        // Fraction of the square covered, where 1 would mean that all 64 by 64 pixels are fully
        // opaque.
        float share = ink / (255.f * 64 * 64);
        EXPECT_GT(share, 0.05f) << IconLibrary::Name(icon);
        EXPECT_LT(share, 0.9f) << IconLibrary::Name(icon);
    }
}

}  // namespace
}  // namespace isles::testing
