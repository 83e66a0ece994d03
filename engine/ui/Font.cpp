/*
 * Loads font files into an ordered list of faces and serves measurements and rasterised glyphs
 * from them. A lookup tries the faces in order and falls back to the first face's missing-glyph
 * box. GetGlyph renders a character once per size, puts its pixels into the shared atlas and
 * caches the result; Advance reads that cache but does not fill it, so measuring text uses no
 * atlas space. Without any face, sizes are estimated and nothing is drawn.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/Debug.h"

namespace isles {

// The info points into data, so the bytes must stay in place as long as the face is used.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

namespace {
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kCjk = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
// The clamp to this limit also keeps a size within the low 16 bits of the glyph key.
constexpr int kMaxPixelSize = 512;
}  // namespace

Font::Font(const std::vector<std::string>& files) {
    for (const std::string& path : files) {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        // A file that cannot be opened is skipped without a message; the later ones are still
        // tried.
        if (!in) continue;
        auto face = std::make_unique<Face>();
        face->data.resize(static_cast<size_t>(in.tellg()));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(face->data.data()), static_cast<std::streamsize>(face->data.size()));
        int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
            Debug::LogWarningf("Font {} could not be read", path);
            continue;
        }
        faces_.push_back(std::move(face));
    }
    if (faces_.empty()) Debug::LogError("No UI font found: texts will not show (install fonts-dejavu-core)");
}

// Defined here, where Face is complete, as destroying the owned faces needs the full type.
Font::~Font() = default;

Font& Font::Get(FontStyle style) {
    // Both fonts load on the first call, whichever style it asks for.
    static Font regular({std::string(kDejaVu) + "DejaVuSans.ttf", kCjk});
    static Font bold({std::string(kDejaVu) + "DejaVuSans-Bold.ttf", kCjk, std::string(kDejaVu) + "DejaVuSans.ttf"});
    return style == FontStyle::Bold ? bold : regular;
}

bool Font::HasGlyph(char32_t codepoint) const {
    return std::any_of(faces_.begin(), faces_.end(),
                       [&](const auto& f) { return stbtt_FindGlyphIndex(&f->info, static_cast<int>(codepoint)) != 0; });
}

float Font::Advance(char32_t codepoint, int pixelSize) const {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // Codepoint 0x41 at size 16 gives the key 0x410010.
    uint64_t key = (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.advance;
    if (faces_.empty()) return pixelSize * 0.5f;
    const stbtt_fontinfo* info = &faces_.front()->info;
    // Glyph index 0 means missing, so the loop stops at the first face that returns anything else.
    int index = 0;
    for (const auto& f : faces_)
        if ((index = stbtt_FindGlyphIndex(&f->info, static_cast<int>(codepoint))) != 0) {
            info = &f->info;
            break;
        }
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info, index, &advance, &bearing);
    return advance * stbtt_ScaleForMappingEmToPixels(info, static_cast<float>(pixelSize));
}

FontMetrics Font::Metrics(int pixelSize) const {
    // Size 20 gives an ascent of 16 and a descent of -4, negative as it lies below the baseline.
    if (faces_.empty()) return {pixelSize * 0.8f, -pixelSize * 0.2f, 0};
    const stbtt_fontinfo& info = faces_.front()->info;
    float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    return {ascent * scale, descent * scale, gap * scale};
}

const Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    uint64_t key = (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    // Inserted before the early returns below, so blank characters are cached too, with an advance
    // and no bitmap.
    Glyph& glyph = glyphs_[key];
    if (faces_.empty()) {
        glyph.advance = pixelSize * 0.5f;
        return glyph;
    }
    // The first face holding the glyph draws it; a glyph no face has shows the first face's box.
    const Face* face = faces_.front().get();
    int index = 0;
    for (const auto& f : faces_)
        if ((index = stbtt_FindGlyphIndex(&f->info, static_cast<int>(codepoint))) != 0) {
            face = f.get();
            break;
        }
    const stbtt_fontinfo& info = face->info;
    // Pixels per font unit: at size 16 with 2048 units to the em, an advance of 1024 becomes 8.
    float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    glyph.advance = advance * scale;
    if (stbtt_IsGlyphEmpty(&info, index)) return glyph;

    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return glyph;
    std::vector<uint8_t> bitmap(static_cast<size_t>(w) * h);
    stbtt_MakeGlyphBitmap(&info, bitmap.data(), w, h, w, scale, scale, index);
    glyph.region = UiAtlas::Shared().Add(bitmap.data(), w, h, w);
    glyph.left = static_cast<float>(x0);
    // The box has y pointing down, so a y0 of -12 means 12 pixels above the baseline.
    glyph.top = static_cast<float>(-y0);
    return glyph;
}

}  // namespace isles
