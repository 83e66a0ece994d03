/*
 * Marks ground as occupied in a row-major mask, one byte per height sample. Both Take methods size
 * the mask on demand and only set bytes; IsTaken reads the byte of the sample a point maps to.
 */
#include "world/gen/GenContext.h"

#include <cmath>

namespace isles {

void GenContext::TakeSegment(Vector2 a, Vector2 b, float radius) {
    const HeightGrid& g = layout.ground;
    // A grid with another sample count starts a fresh mask, dropping earlier marks.
    if (taken.size() != g.heights().size()) taken.assign(g.heights().size(), 0);
    int c0 = g.ColumnOf(std::min(a.x, b.x) - radius), c1 = g.ColumnOf(std::max(a.x, b.x) + radius);
    int r0 = g.RowOf(std::min(a.y, b.y) - radius), r1 = g.RowOf(std::max(a.y, b.y) + radius);
    Vector2 ab = b - a;
    // The floor avoids dividing by zero: when a equals b, t is 0 and a disc round a is marked.
    float len2 = std::max(ab.sqrMagnitude(), 1e-6f);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            Vector2 p = g.PositionOf(c, r);
            float t = Mathf::Clamp01(Vector2::Dot(p - a, ab) / len2);
            if (Vector2::Distance(p, a + ab * t) <= radius) taken[static_cast<size_t>(r) * g.samples() + c] = 1;
        }
}

void GenContext::TakeRect(const Rect& rect, float margin) {
    const HeightGrid& g = layout.ground;
    if (taken.size() != g.heights().size()) taken.assign(g.heights().size(), 0);
    for (int r = g.RowOf(rect.min.y - margin); r <= g.RowOf(rect.max.y + margin); ++r)
        for (int c = g.ColumnOf(rect.min.x - margin); c <= g.ColumnOf(rect.max.x + margin); ++c)
            taken[static_cast<size_t>(r) * g.samples() + c] = 1;
}

bool GenContext::IsTaken(Vector2 p) const {
    const HeightGrid& g = layout.ground;
    // Until something is taken the mask has no elements to index.
    if (taken.empty()) return false;
    return taken[static_cast<size_t>(g.RowOf(p.y)) * g.samples() + g.ColumnOf(p.x)] != 0;
}

}  // namespace isles
