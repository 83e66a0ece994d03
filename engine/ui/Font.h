#pragma once
/// A TrueType font with fallbacks (Latin face first, then a face with CJK glyphs), rasterised
/// glyph by glyph into the shared UI atlas at the pixel sizes the text asks for.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/UiAtlas.h"

namespace isles {

/// Weight of the face a text uses.
enum class FontStyle { Regular, Bold };

/// One rasterised glyph: its atlas image and where it sits relative to the pen (pixels, y up).
struct Glyph {
    AtlasRegion region;
    float advance = 0;
    float left = 0, top = 0;  // offset of the image's top-left corner from the pen on the baseline
};

/// Vertical metrics at a pixel size (descent is negative).
struct FontMetrics {
    float ascent = 0, descent = 0, lineGap = 0;
    float lineHeight() const { return ascent - descent + lineGap; }
};

class Font {
public:
    /// Loads the faces found among the given files; missing files are skipped.
    explicit Font(const std::vector<std::string>& files);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The game's font in a style (DejaVu Sans with Droid Sans Fallback for CJK).
    static Font& Get(FontStyle style);

    /// Whether any face loaded.
    bool loaded() const { return !faces_.empty(); }
    /// The glyph for a code point at a pixel size (em size), rasterised on first use.
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    /// Pen advance of a code point at a pixel size, without rasterising it.
    float Advance(char32_t codepoint, int pixelSize) const;
    /// Ascent, descent and line gap of the first face.
    FontMetrics Metrics(int pixelSize) const;
    /// Whether some face has a real glyph for the code point.
    bool HasGlyph(char32_t codepoint) const;

private:
    struct Face;
    std::vector<std::unique_ptr<Face>> faces_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
};

}  // namespace isles
