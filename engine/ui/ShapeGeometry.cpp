/*
 * Builds shapes as rings of vertices joined by bands of triangles, and cuts finished triangles
 * down to a partial fill. The rounded shapes stack rings at different offsets from the same edge,
 * with alpha falling from 1 to 0 across a band to soften it. Fill takes such a list as input and
 * appends the surviving pieces to another, clipping against half-planes. Shapes are appended to
 * whatever the output already holds, so indices are always offset by the vertex count at the
 * start.
 */
#include "engine/ui/ShapeGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace isles {
namespace {

using Vertex = ShapeTriangles::Vertex;

// Unit directions around the four corners (counter-clockwise from the bottom-right), per
// number of segments a quarter circle is cut into.
const std::vector<Vector2>& CornerDirections(int segments) {
    // Filled on first use for each segment count. Index 16 must exist because Segments can return
    // it.
    static std::array<std::vector<Vector2>, 17> tables;
    std::vector<Vector2>& t = tables[static_cast<size_t>(segments)];
    if (t.empty())
        for (int c = 0; c < 4; ++c)
            for (int s = 0; s <= segments; ++s) {
                // Corner 0 starts at -90 degrees, and each corner includes both of its ends. With
                // 2 segments it gives -90, -45 and 0, so the whole table has 12 directions.
                float a = (c * 90.f - 90.f) * Deg2Rad + (Mathf::PI * 0.5f) * s / segments;
                t.push_back({std::cos(a), std::sin(a)});
            }
    return t;
}

// More segments for larger corners: radius 12 gives 6, and from radius 42 on the count stays at
// 16.
int Segments(float radius) { return std::clamp(static_cast<int>(radius / 3) + 2, 2, 16); }

// Appends the outline of a rounded rectangle grown by `offset` pixels as one ring of vertices.
uint32_t Ring(ShapeTriangles& out, const UiRect& r, float radius, float offset, float alpha, Vector2 uv) {
    // The count comes from the radius without the offset, so the rings of one shape have equal
    // sizes, as Band requires.
    const std::vector<Vector2>& dirs = CornerDirections(Segments(radius));
    const size_t perCorner = dirs.size() / 4;
    const Vector2 centres[4]{{r.xMax() - radius, r.y + radius}, {r.xMax() - radius, r.yMax() - radius},
                             {r.x + radius, r.yMax() - radius}, {r.x + radius, r.y + radius}};
    // Diagonals of the corners, for an inset deeper than the radius (a sharp corner).
    static constexpr Vector2 kDiagonal[4] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    auto base = static_cast<uint32_t>(out.vertices.size());
    out.vertices.resize(base + dirs.size());
    ShapeTriangles::Vertex* v = out.vertices.data() + base;
    float rr = radius + offset;
    for (size_t i = 0; i < dirs.size(); ++i) {
        size_t c = i / perCorner;
        // Once the inset passes the radius, the arc would turn inside out, so the corner's
        // vertices all collapse onto its diagonal. Radius 2 with offset -5 gives rr = -3, which
        // puts the point 5 pixels in from both sides. The vertex count stays the same.
        Vector2 p = rr >= 0 ? centres[c] + dirs[i] * rr : centres[c] + kDiagonal[c] * rr;
        v[i] = {p, uv, alpha};
    }
    return base;
}

// Triangles joining two rings of the same size.
void Band(ShapeTriangles& out, uint32_t a, uint32_t b, uint32_t n) {
    size_t at = out.indices.size();
    out.indices.resize(at + 6 * static_cast<size_t>(n));
    uint32_t* idx = out.indices.data() + at;
    for (uint32_t i = 0; i < n; ++i) {
        // The last vertex joins back to the first, closing the ring.
        uint32_t j = i + 1 == n ? 0 : i + 1;
        uint32_t q[6] = {a + i, b + i, b + j, a + i, b + j, a + j};
        std::copy(q, q + 6, idx + 6 * static_cast<size_t>(i));
    }
}

// Half-plane a*x + b*y + c >= 0 over coordinates normalised to the rectangle (-1..1).
struct Plane {
    float a, b, c;
};

float Side(const Plane& p, Vector2 n) { return p.a * n.x + p.b * n.y + p.c; }

// Texture coordinates and alpha are interpolated along with the position, so a cut edge keeps its
// place in the image and in the soft border.
Vertex Lerp(const Vertex& v0, const Vertex& v1, float t) {
    return {v0.pos + (v1.pos - v0.pos) * t, v0.uv + (v1.uv - v0.uv) * t, v0.alpha + (v1.alpha - v0.alpha) * t};
}

// Cuts each triangle to a convex region and fans the pieces back into triangles.
void ClipConvex(const ShapeTriangles& in, ShapeTriangles& out, const UiRect& r, const std::vector<Plane>& planes) {
    Vector2 c = r.center();
    // The floor avoids a division by zero for a rectangle without width or height.
    float hx = std::max(r.w * 0.5f, 1e-6f), hy = std::max(r.h * 0.5f, 1e-6f);
    auto norm = [&](const Vertex& v) { return Vector2{(v.pos.x - c.x) / hx, (v.pos.y - c.y) / hy}; };
    std::vector<Vertex> poly, next;
    for (size_t t = 0; t + 2 < in.indices.size(); t += 3) {
        poly = {in.vertices[in.indices[t]], in.vertices[in.indices[t + 1]], in.vertices[in.indices[t + 2]]};
        // Each plane trims the polygon left by the one before. A triangle cut by half-planes stays
        // convex, which is what lets the result be fanned from its first vertex.
        for (const Plane& pl : planes) {
            next.clear();
            for (size_t i = 0; i < poly.size(); ++i) {
                const Vertex& a = poly[i];
                const Vertex& b = poly[(i + 1) % poly.size()];
                float da = Side(pl, norm(a)), db = Side(pl, norm(b));
                if (da >= 0) next.push_back(a);
                // The edge crosses the plane, so one distance is negative and the other is not,
                // and the divisor cannot be zero. Distances 1 and -3 put the new vertex a quarter
                // of the way from a to b.
                if ((da >= 0) != (db >= 0)) next.push_back(Lerp(a, b, da / (da - db)));
            }
            poly.swap(next);
            if (poly.size() < 3) break;
        }
        if (poly.size() < 3) continue;
        auto base = static_cast<uint32_t>(out.vertices.size());
        out.vertices.insert(out.vertices.end(), poly.begin(), poly.end());
        for (uint32_t i = 1; i + 1 < poly.size(); ++i) out.indices.insert(out.indices.end(), {base, base + i, base + i + 1});
    }
}

Vector2 Direction(float degrees) { return {std::cos(degrees * Deg2Rad), std::sin(degrees * Deg2Rad)}; }

}  // namespace

void ShapeGeometry::Quad(ShapeTriangles& out, const UiRect& r, Vector2 uvMin, Vector2 uvMax) {
    auto base = static_cast<uint32_t>(out.vertices.size());
    out.vertices.push_back({{r.x, r.y}, uvMin, 1});
    out.vertices.push_back({{r.xMax(), r.y}, {uvMax.x, uvMin.y}, 1});
    out.vertices.push_back({{r.xMax(), r.yMax()}, uvMax, 1});
    out.vertices.push_back({{r.x, r.yMax()}, {uvMin.x, uvMax.y}, 1});
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void ShapeGeometry::RoundedRect(ShapeTriangles& out, const UiRect& r, float radius, Vector2 uv) {
    radius = std::clamp(radius, 0.f, std::min(r.w, r.h) * 0.5f);
    // Below half a pixel the inner ring would need a negative radius, so a plain quad with hard
    // edges is used instead.
    if (radius < 0.5f) {
        Quad(out, r, uv, uv);
        return;
    }
    auto centre = static_cast<uint32_t>(out.vertices.size());
    out.vertices.push_back({r.center(), uv, 1});
    // The two rings straddle the true edge by half a pixel each way, so alpha passes 0.5 exactly
    // on it.
    uint32_t inner = Ring(out, r, radius, -0.5f, 1, uv);
    uint32_t outer = Ring(out, r, radius, 0.5f, 0, uv);
    // The rings are appended back to back, so the distance between their bases is the size of one
    // ring.
    uint32_t n = outer - inner;
    for (uint32_t i = 0; i < n; ++i) out.indices.insert(out.indices.end(), {centre, inner + i, inner + (i + 1) % n});
    Band(out, inner, outer, n);
}

void ShapeGeometry::RoundedOutline(ShapeTriangles& out, const UiRect& r, float radius, float width, Vector2 uv) {
    radius = std::clamp(radius, 0.f, std::min(r.w, r.h) * 0.5f);
    width = std::clamp(width, 1.f, std::min(r.w, r.h) * 0.5f);
    // Four rings from outside to inside. For width 3 the offsets are 0.5, -0.5, -2.5 and -3.5:
    // solid between the middle two, with a one-pixel fade on both sides.
    uint32_t p0 = Ring(out, r, radius, 0.5f, 0, uv);
    uint32_t p1 = Ring(out, r, radius, -0.5f, 1, uv);
    uint32_t p2 = Ring(out, r, radius, 0.5f - width, 1, uv);
    uint32_t p3 = Ring(out, r, radius, -0.5f - width, 0, uv);
    uint32_t n = p1 - p0;
    Band(out, p1, p0, n);
    Band(out, p2, p1, n);
    Band(out, p3, p2, n);
}

void ShapeGeometry::Fill(const ShapeTriangles& in, ShapeTriangles& out, const UiRect& r, FillMethod method,
                         FillOrigin origin, bool clockwise, float amount) {
    amount = Mathf::Clamp01(amount);
    if (amount <= 0) return;
    if (amount >= 1) {
        out.vertices.insert(out.vertices.end(), in.vertices.begin(), in.vertices.end());
        auto base = static_cast<uint32_t>(out.vertices.size() - in.vertices.size());
        for (uint32_t i : in.indices) out.indices.push_back(base + i);
        return;
    }
    // An amount of 0.25 gives -0.5. From the left the plane then keeps x <= -0.5, from the right x
    // >= 0.5, a quarter of the width in both cases.
    float edge = amount * 2 - 1;  // the cut in normalised coordinates
    switch (method) {
        case FillMethod::Horizontal:
            ClipConvex(in, out, r, {origin == FillOrigin::Right ? Plane{1, 0, edge} : Plane{-1, 0, edge}});
            return;
        case FillMethod::Vertical:
            ClipConvex(in, out, r, {origin == FillOrigin::Top ? Plane{0, 1, edge} : Plane{0, -1, edge}});
            return;
        case FillMethod::Radial360: break;
    }
    // Four quarter sectors in sweep order; each cone of at most 90 degrees is convex.
    static constexpr float kStart[] = {270, 0, 90, 180};  // Bottom, Right, Top, Left
    // The table is indexed by the enum's value, so its order must match FillOrigin.
    float start = kStart[static_cast<int>(origin)], sweep = amount * 360;
    float dir = clockwise ? -1.f : 1.f;
    for (int k = 0; k < 4; ++k) {
        // An amount of 0.6 sweeps 216 degrees: slices of 90, 90 and 36, and then the loop ends.
        float part = std::clamp(sweep - 90.f * k, 0.f, 90.f);
        if (part <= 0) break;
        float a0 = start + dir * 90.f * k, a1 = a0 + dir * part;
        // The cone runs counter-clockwise from `from` to `to`.
        Vector2 from = Direction(clockwise ? a1 : a0), to = Direction(clockwise ? a0 : a1);
        // The first plane keeps what lies counter-clockwise of `from`, the second what lies
        // clockwise of `to`. Angles are taken in normalised coordinates, so on a wide rectangle 45
        // degrees still points at its corner.
        ClipConvex(in, out, r, {Plane{-from.y, from.x, 0}, Plane{to.y, -to.x, 0}});
    }
}

}  // namespace isles
