/*
 * Paints into a CPU picture pixel by pixel. Fill and Write both mix colour in through Blend, and
 * both leave the picture untouched unless its buffer is large enough for its width and height, so
 * it must be sized first, as Clear does. Write takes its glyph positions from the UI's text
 * layout, then copies glyph coverage out of the atlas pages. A call that gets past its checks
 * raises the picture's version, even if clipping left nothing to draw.
 */
#include "engine/ui/TextPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Utf8.h"

namespace isles {
namespace {

// Rounds to the nearest step and clamps, so 0.5 is stored as 128 and a channel above 1 as 255
// instead of wrapping round.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v * 255.f), 0L, 255L)); }

// Blends `colour` at coverage `a` (0..1) over one stored pixel.
void Blend(uint8_t* px, Color colour, float a) {
    if (a <= 0) return;
    const float src[3] = {colour.r, colour.g, colour.b};
    // White at coverage 0.5 over opaque black stores 128 in each colour channel; alpha is 0.5 + 1
    // * 0.5 = 1, stored as 255.
    for (int c = 0; c < 3; ++c) px[c] = Byte(src[c] * a + px[c] / 255.f * (1 - a));
    px[3] = Byte(a + px[3] / 255.f * (1 - a));
}

// Needed for the target and for each atlas page, because the loops below index the buffer from
// width and height alone.
bool Sized(const OverlayTexture& image) {
    return image.width > 0 && image.height > 0 &&
           image.rgba.size() >= static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
}

}  // namespace

void TextPainter::Clear(OverlayTexture& image, int width, int height, Color colour) {
    image.width = std::max(width, 0);
    image.height = std::max(height, 0);
    image.rgba.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    const uint8_t px[4] = {Byte(colour.r), Byte(colour.g), Byte(colour.b), Byte(colour.a)};
    for (size_t i = 0; i < image.rgba.size(); i += 4) std::copy(px, px + 4, image.rgba.begin() + static_cast<std::ptrdiff_t>(i));
    ++image.version;
}

void TextPainter::Fill(OverlayTexture& image, PixelRect rect, Color colour) {
    if (!Sized(image)) return;
    // A rect at x = -5 with w = 20 paints columns 0 to 14; one wholly outside gives an empty
    // range, and the loops do nothing.
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.x + rect.w, image.width), y1 = std::min(rect.y + rect.h, image.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) Blend(&image.rgba[(static_cast<size_t>(y) * image.width + x) * 4], colour, colour.a);
    ++image.version;
}

void TextPainter::Write(OverlayTexture& image, std::string_view utf8, PixelRect box, int pixelSize, Color colour,
                        TextAnchor alignment, FontStyle style) {
    if (!Sized(image) || pixelSize <= 0) return;
    Font& font = Font::Get(style);
    if (!font.loaded()) return;
    TextLayout::Settings settings;
    settings.pixelSize = pixelSize;
    settings.width = static_cast<float>(box.w);
    settings.height = static_cast<float>(box.h);
    settings.alignment = alignment;
    settings.wrap = false;
    const std::vector<char32_t> text = Utf8::Decode(utf8);
    // The size drops one pixel at a time until the widest line fits or it reaches 6; a requested
    // size of 6 or less is used as given.
    constexpr int kSmallest = 6;
    while (settings.pixelSize > kSmallest && TextLayout::Measure(text, font, settings).x > settings.width) --settings.pixelSize;
    const TextLayoutResult layout = TextLayout::Build(text, font, settings);
    // Quads are placed from the box's bottom-left corner with y up; the picture's rows run down.
    const float bottom = static_cast<float>(box.y + box.h);
    for (const GlyphQuad& q : layout.quads) {
        const OverlayTexture* page = q.page;
        if (!page || !Sized(*page)) continue;
        // Glyphs are copied one texel per pixel with no scaling, so the quad's size serves for
        // both the source and the target block.
        const int w = static_cast<int>(std::lround(q.x1 - q.x0)), h = static_cast<int>(std::lround(q.y1 - q.y0));
        // The quad's v runs bottom to top; the atlas stores the glyph's top row at the smaller v.
        const int srcX = static_cast<int>(std::lround(std::min(q.u0, q.u1) * page->width));
        const int srcY = static_cast<int>(std::lround(std::min(q.v0, q.v1) * page->height));
        // With box.y 10 and box.h 40 the bottom is row 50, so a glyph whose y1 is 30 has its top
        // at row 20.
        const int dstX = box.x + static_cast<int>(std::lround(q.x0)), dstY = static_cast<int>(std::lround(bottom - q.y1));
        for (int row = 0; row < h; ++row) {
            const int y = dstY + row, sy = srcY + row;
            if (y < 0 || y >= image.height || sy < 0 || sy >= page->height) continue;
            for (int col = 0; col < w; ++col) {
                const int x = dstX + col, sx = srcX + col;
                if (x < 0 || x >= image.width || sx < 0 || sx >= page->width) continue;
                const float coverage = page->rgba[(static_cast<size_t>(sy) * page->width + sx) * 4 + 3] / 255.f;
                Blend(&image.rgba[(static_cast<size_t>(y) * image.width + x) * 4], colour, coverage * colour.a);
            }
        }
    }
    ++image.version;
}

}  // namespace isles
