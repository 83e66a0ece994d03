/*
 * Splits text into lines, measures them, and places glyphs and caret stops. Measure and Build both
 * go through BreakLines with the same settings, so a size that was measured to fit breaks the same
 * way when built. Coordinates have y pointing up from the bottom-left corner of the text's
 * rectangle, and lines are index ranges into the code points, not copies.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace isles {
namespace {

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
// Ideographs, kana, hangul and full-width forms may break anywhere.
bool IsCjk(char32_t c) { return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFFEF); }
float Advance(const Font& font, char32_t c, int px) { return c == '\t' ? font.Advance(' ', px) * 4 : font.Advance(c, px); }

// Trailing spaces are left out, so centred and right-aligned lines are placed by their visible
// end.
float WidthOf(const std::vector<char32_t>& t, size_t from, size_t to, const Font& font, int px) {
    while (to > from && IsSpace(t[to - 1])) --to;
    float w = 0;
    for (size_t i = from; i < to; ++i) w += Advance(font, t[i], px);
    return w;
}

}  // namespace

std::vector<TextLayout::Line> TextLayout::BreakLines(const std::vector<char32_t>& t, const Font& font, const Settings& s) {
    std::vector<Line> lines;
    const int px = s.pixelSize;
    size_t paragraph = 0;
    // Running up to and including the size gives empty text one line, and text ending in a newline
    // an empty last one. Callers rely on at least one line when they subtract 1 from the count.
    while (paragraph <= t.size()) {
        size_t end = paragraph;
        while (end < t.size() && t[end] != '\n') ++end;
        size_t lineStart = paragraph, lastBreak = paragraph;
        float x = 0;
        if (s.wrap && s.width > 0) {
            for (size_t i = paragraph; i < end; ++i) {
                char32_t c = t[i];
                if (IsCjk(c) && i > lineStart) lastBreak = i;
                float adv = Advance(font, c, px);
                // A character that starts a line is accepted however wide it is, so the loop
                // always moves on. Spaces may hang past the edge.
                if (x + adv > s.width + 0.01f && i > lineStart && !IsSpace(c)) {
                    // Without a break point the word itself is split. At 10 pixels per character
                    // and width 50, "ab cdef" overflows at "e" and breaks after the space; "cd" is
                    // carried over and x restarts at 20.
                    size_t breakAt = lastBreak > lineStart ? lastBreak : i;
                    lines.push_back({lineStart, breakAt, WidthOf(t, lineStart, breakAt, font, px)});
                    lineStart = breakAt;
                    while (lineStart < i && IsSpace(t[lineStart])) ++lineStart;
                    lastBreak = lineStart;
                    x = WidthOf(t, lineStart, i, font, px);
                }
                x += adv;
                if (IsSpace(c) || IsCjk(c)) lastBreak = i + 1;
            }
        }
        lines.push_back({lineStart, end, WidthOf(t, lineStart, end, font, px)});
        paragraph = end + 1;
    }
    return lines;
}

Vector2 TextLayout::Measure(const std::vector<char32_t>& text, const Font& font, const Settings& s) {
    auto lines = BreakLines(text, font, s);
    float w = 0;
    for (const Line& l : lines) w = std::max(w, l.width);
    FontMetrics m = font.Metrics(s.pixelSize);
    float lineH = m.lineHeight() * s.lineSpacing;
    return {w, (lines.size() - 1) * lineH + (m.ascent - m.descent)};
}

TextLayoutResult TextLayout::Build(const std::vector<char32_t>& text, Font& font, const Settings& s) {
    TextLayoutResult r;
    r.pixelSize = s.pixelSize;
    r.metrics = font.Metrics(s.pixelSize);
    auto lines = BreakLines(text, font, s);
    r.lineCount = static_cast<int>(lines.size());
    float lineH = r.metrics.lineHeight() * s.lineSpacing;
    for (const Line& l : lines) r.width = std::max(r.width, l.width);
    r.height = (lines.size() - 1) * lineH + (r.metrics.ascent - r.metrics.descent);

    int col = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
    // For height 100 and a text block of 40, the top lies at 100, 70 or 40 for the upper, middle
    // and lower rows.
    float top = row == 0 ? s.height : row == 1 ? (s.height + r.height) * 0.5f : r.height;
    float firstBaseline = std::round(top - r.metrics.ascent);

    // The extra entry is the stop after the last character.
    r.carets.assign(text.size() + 1, CaretStop{0, firstBaseline});
    r.quads.reserve(text.size());
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        // Rounding the offset keeps each baseline on a whole pixel even when the line height is
        // fractional.
        float baseline = firstBaseline - std::round(li * lineH);
        float pen = col == 0 ? 0 : col == 1 ? std::round((s.width - line.width) * 0.5f) : std::round(s.width - line.width);
        // A newline, and spaces a wrap swallowed, put the caret at the end of their line.
        size_t next = li + 1 < lines.size() ? lines[li + 1].start : text.size() + 1;
        for (size_t i = line.start; i < line.end; ++i) {
            r.carets[i] = {pen, baseline};
            char32_t c = text[i];
            if (c == '\t') {
                pen += Advance(font, c, s.pixelSize);
                continue;
            }
            const Glyph& g = font.GetGlyph(c, s.pixelSize);
            // A glyph without a bitmap adds no quad but still moves the pen.
            if (g.region.width > 0) {
                float x0 = std::round(pen + g.left), y1 = baseline + g.top;
                r.quads.push_back({x0, y1 - g.region.height, x0 + g.region.width, y1, g.region.u0, g.region.v1,
                                   g.region.u1, g.region.v0, g.region.page});
            }
            pen += g.advance;
        }
        // On the last line this also fills the stop at the end of the text.
        for (size_t i = line.end; i < next && i <= text.size(); ++i) r.carets[i] = {pen, baseline};
    }
    return r;
}

}  // namespace isles
