#pragma once
/// Breaks code points into lines (at spaces, and between CJK characters) and places glyph
/// quads inside a box with one of nine alignments.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Font.h"

namespace isles {

/// Where text sits in its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// One glyph image placed relative to the box's bottom-left corner (pixels).
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    const OverlayTexture* page;
};

/// The pen position before a code point (and after the last), for the input caret.
struct CaretStop {
    float x, baseline;
};

/// Placed text.
struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    std::vector<CaretStop> carets;  // one per code point plus one for the end
    float width = 0, height = 0;    // extent of the lines
    int pixelSize = 0;
    int lineCount = 0;
    FontMetrics metrics;
};

class TextLayout {
public:
    struct Settings {
        int pixelSize = 14;
        float width = 0, height = 0;  // the box
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = true;
        float lineSpacing = 1;
    };
    /// Lays out and rasterises the glyphs.
    static TextLayoutResult Build(const std::vector<char32_t>& text, Font& font, const Settings& settings);
    /// Width and height the text takes, without rasterising (best fit tries sizes with it).
    static Vector2 Measure(const std::vector<char32_t>& text, const Font& font, const Settings& settings);

private:
    struct Line {
        size_t start, end;  // code point range, end exclusive
        float width;        // without trailing spaces
    };
    static std::vector<Line> BreakLines(const std::vector<char32_t>& text, const Font& font, const Settings& s);
};

}  // namespace isles
