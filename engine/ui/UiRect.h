#pragma once
/// An axis-aligned screen rectangle in pixels, origin bottom-left.
#include <algorithm>

#include "engine/core/Math.h"

namespace isles {

struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr float xMax() const { return x + w; }
    constexpr float yMax() const { return y + h; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + w, y + h}; }
    constexpr Vector2 size() const { return {w, h}; }
    constexpr Vector2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    /// Inside or on the edge.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    /// The overlap of two rectangles (empty, not negative, when they do not meet).
    UiRect Intersect(const UiRect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    constexpr bool operator==(const UiRect&) const = default;
};

}  // namespace isles
