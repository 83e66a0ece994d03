/*
 * Lays out a string for a rectangle and emits its glyphs, shadow and caret as textured quads.
 * Populate asks Layout for glyph positions relative to the rectangle's corner, then adds the
 * corner and the colours itself. Colours, shadow and caret can therefore change without a new
 * layout.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Fields.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/Utf8.h"

namespace isles {

const TextLayoutResult& Text::Layout(const UiRect& rect, Vector2 scale) {
    // Members are compared in place, so an unchanged label doesn't copy its string. A new field
    // that affects layout must be added both here and to the key stored below.
    const Key& k = key_;
    if (k.text == text && k.fontSize == fontSize && k.minSize == bestFitMinSize && k.style == static_cast<int>(fontStyle) &&
        k.alignment == static_cast<int>(alignment) && k.wrap == wrap && k.bestFit == bestFit && k.lineSpacing == lineSpacing &&
        k.scale == scale.y && k.width == rect.w && k.height == rect.h)
        return layout_;
    key_ = {text,        fontSize, bestFitMinSize, static_cast<int>(fontStyle), static_cast<int>(alignment), wrap, bestFit,
            lineSpacing, scale.y,  rect.w,         rect.h};

    Font& font = Font::Get(fontStyle);
    std::vector<char32_t> cps = Utf8::Decode(text);
    TextLayout::Settings s;
    s.width = rect.w;
    s.height = rect.h;
    s.alignment = alignment;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    int largest = std::max(1, static_cast<int>(std::lround(fontSize * scale.y)));
    s.pixelSize = largest;
    if (bestFit) {
        // The largest size whose text fits, searched between the minimum and the set size.
        int lo = std::clamp(static_cast<int>(std::lround(bestFitMinSize * scale.y)), 1, largest), hi = largest;
        auto fits = [&](int px) {
            s.pixelSize = px;
            Vector2 size = TextLayout::Measure(cps, font, s);
            return size.x <= rect.w + 0.5f && size.y <= rect.h + 0.5f;
        };
        // The midpoint rounds up so that `lo = mid` always advances; between 20 and 21, rounding
        // down would try 20 for ever. The minimum itself is not tested, and is used even when the
        // text overflows at that size.
        while (lo < hi) {
            int mid = (lo + hi + 1) / 2;
            if (fits(mid))
                lo = mid;
            else
                hi = mid - 1;
        }
        // The last size tried may be one that failed, so the result is set again.
        s.pixelSize = lo;
    }
    layout_ = TextLayout::Build(cps, font, s);
    return layout_;
}

void Text::Populate(UiMesh& mesh, const UiRect& rect, float alpha, Vector2 scale) {
    const TextLayoutResult& l = Layout(rect, scale);
    Color c = drawColor(alpha);
    // Whole-pixel origins keep the glyph quads, themselves at whole pixels, aligned with the
    // screen.
    float ox = std::round(rect.x), oy = std::round(rect.y);
    // Drawn before the glyphs so that it lies beneath them, and faded along with the text's own
    // alpha.
    if (shadow) {
        Color sc = shadowColor;
        sc.a *= c.a;
        float dx = std::round(shadowOffset.x * scale.x), dy = std::round(shadowOffset.y * scale.y);
        for (const GlyphQuad& q : l.quads) {
            // Set for each quad, because glyphs of one string can sit on different atlas pages.
            mesh.SetTexture(q.page);
            mesh.AddQuad(ox + q.x0 + dx, oy + q.y0 + dy, ox + q.x1 + dx, oy + q.y1 + dy, q.u0, q.v0, q.u1, q.v1, sc);
        }
    }
    for (const GlyphQuad& q : l.quads) {
        mesh.SetTexture(q.page);
        mesh.AddQuad(ox + q.x0, oy + q.y0, ox + q.x1, oy + q.y1, q.u0, q.v0, q.u1, q.v1, c);
    }
    // There is one more caret stop than there are code points, so an index equal to the count is
    // valid and means the end.
    if (caretIndex >= 0 && static_cast<size_t>(caretIndex) < l.carets.size()) {
        const CaretStop& stop = l.carets[static_cast<size_t>(caretIndex)];
        const AtlasRegion& white = UiAtlas::Shared().white();
        float w = std::max(1.f, std::round(l.pixelSize / 12.f));
        Color cc = caretColor;
        cc.a *= alpha;
        mesh.SetTexture(white.page);
        // Both corners use the same texture coordinate, so the bar takes a single white texel.
        mesh.AddQuad(ox + stop.x, oy + stop.baseline + l.metrics.descent, ox + stop.x + w, oy + stop.baseline + l.metrics.ascent,
                     white.u0, white.v0, white.u0, white.v0, cc);
    }
}

bool Text::AppendGeometryKey(std::string& key) const {
    // The length goes before the characters so that the text cannot run into the bytes that
    // follow. A field that changes what Populate draws belongs in this key.
    AppendBytes(key, text.size());
    key += text;
    AppendBytes(key, fontSize);
    AppendBytes(key, fontStyle);
    AppendBytes(key, alignment);
    AppendBytes(key, wrap);
    AppendBytes(key, lineSpacing);
    AppendBytes(key, bestFit);
    AppendBytes(key, bestFitMinSize);
    AppendBytes(key, shadow);
    AppendBytes(key, shadowColor);
    AppendBytes(key, shadowOffset);
    AppendBytes(key, caretIndex);
    AppendBytes(key, caretColor);
    return true;
}

void Text::DeclareFields(FieldRegistry& f) {
    Graphic::DeclareFields(f);
    f.Field("text", text);
    f.Field("fontSize", fontSize);
}

}  // namespace isles
