#pragma once
/// Triangles for UI shapes before colouring: quads, anti-aliased rounded rectangles and rings,
/// and the clipping that turns them into partly filled images (horizontal, vertical, radial).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace isles {

/// A triangle list: positions in pixels, texture coordinates, a coverage factor for edges.
struct ShapeTriangles {
    struct Vertex {
        Vector2 pos, uv;
        float alpha = 1;
    };
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

/// How a filled image is cut.
enum class FillMethod { Horizontal, Vertical, Radial360 };
/// Where a fill starts: Left/Bottom/Top/Right (horizontal and vertical use the matching two).
enum class FillOrigin { Bottom, Right, Top, Left };

class ShapeGeometry {
public:
    /// A rectangle with texture coordinates at its bottom-left and top-right corners.
    static void Quad(ShapeTriangles& out, const UiRect& r, Vector2 uvMin, Vector2 uvMax);
    /// A rounded rectangle with a one-pixel soft edge; radius in pixels.
    static void RoundedRect(ShapeTriangles& out, const UiRect& r, float radius, Vector2 uv);
    /// The border band of a rounded rectangle, `width` pixels wide inside its edge.
    static void RoundedOutline(ShapeTriangles& out, const UiRect& r, float radius, float width, Vector2 uv);
    /// Keeps the part of the triangles a fill of `amount` (0..1) covers within the rectangle.
    static void Fill(const ShapeTriangles& in, ShapeTriangles& out, const UiRect& r, FillMethod method, FillOrigin origin,
                     bool clockwise, float amount);
};

}  // namespace isles
