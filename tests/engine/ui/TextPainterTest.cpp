// Painting text into a CPU picture: ink lands inside its box only, a line too wide for its box
// is drawn smaller rather than cut or spilt, and alignment moves the ink.
#include <gtest/gtest.h>

#include "engine/ui/TextPainter.h"

namespace isles::testing {
namespace {

struct Ink {
    long inside = 0, outside = 0;
    double meanX = 0;
};

// Pixels that are no longer the black the picture was cleared to, inside and outside a box.
Ink InkOf(const OverlayTexture& pic, PixelRect box) {
    Ink ink;
    double sumX = 0;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            if (pic.rgba[(static_cast<size_t>(y) * pic.width + x) * 4] < 40) continue;
            const bool in = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
            (in ? ink.inside : ink.outside) += 1;
            sumX += x;
        }
    if (ink.inside + ink.outside > 0) ink.meanX = sumX / static_cast<double>(ink.inside + ink.outside);
    return ink;
}

TEST(TextPainter, InkStaysInItsBoxAndTheAlignmentMovesIt) {
    const PixelRect box{20, 10, 260, 40};
    struct Case {
        const char* text;
        int size;
        TextAnchor alignment;
    };
    for (const Case& c : {Case{"107 S", 24, TextAnchor::MiddleLeft}, Case{"107 S", 24, TextAnchor::MiddleRight},
                          Case{"Downtown Dash Downtown Dash Downtown Dash", 30, TextAnchor::MiddleCenter},
                          Case{"挑战赛 ★★★", 24, TextAnchor::MiddleCenter}}) {
        SCOPED_TRACE(c.text);
        OverlayTexture pic;
        TextPainter::Clear(pic, 300, 60, Color::black());
        const uint64_t cleared = pic.version;
        TextPainter::Write(pic, c.text, box, c.size, Color::white(), c.alignment);
        const Ink ink = InkOf(pic, box);
        EXPECT_GT(ink.inside, 40) << "the text is drawn";
        EXPECT_EQ(ink.outside, 0) << "nothing spills out of the box, however long the line";
        EXPECT_GT(pic.version, cleared) << "the renderer sees a new picture";
        if (c.alignment == TextAnchor::MiddleLeft) EXPECT_LT(ink.meanX, box.x + box.w * 0.3);
        if (c.alignment == TextAnchor::MiddleRight) EXPECT_GT(ink.meanX, box.x + box.w * 0.7);
    }
}

TEST(TextPainter, FillBlendsByAlphaAndIsClippedToThePicture) {
    OverlayTexture pic;
    TextPainter::Clear(pic, 8, 8, Color::black());
    TextPainter::Fill(pic, {-4, -4, 8, 8}, Color{1, 1, 1, 0.5f});
    EXPECT_NEAR(pic.rgba[0], 128, 1) << "half white over black";
    EXPECT_EQ(pic.rgba[(4 * 8 + 4) * 4], 0) << "outside the block";
    ASSERT_EQ(pic.rgba.size(), 8u * 8u * 4u);
}

}  // namespace
}  // namespace isles::testing
