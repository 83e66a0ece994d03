/*
 * Builds meshes for basic shapes, extruded outlines and terrain with coarser levels of detail. The
 * builders add vertices through AddVertex and triangles through AddTriangle, which settles the
 * winding from an outward direction, and pass the result through Finish for its bounds. Terrain
 * makes its finest level itself and the coarser ones with TerrainBuilder, whose rims keep the
 * finest level's samples. Extrude uses Triangulate for its two caps.
 */
#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace isles {
namespace {

// Grows positions, normals and texture coordinates together, so an index means the same vertex in
// each. Colours are not touched; a builder that wants them must push one per vertex.
uint32_t AddVertex(Mesh& m, Vector3 p, Vector3 n, Vector2 uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

// Adds a triangle wound so that its front faces `outward`.
void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c, Vector3 outward) {
    // For a = (0,0,0), b = (1,0,0), c = (0,0,1) this points down, so with an upward outward
    // direction b and c are swapped. Callers may therefore pass corners in either order.
    Vector3 n = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    if (Vector3::Dot(n, outward) < 0) std::swap(b, c);
    m.triangles.insert(m.triangles.end(), {a, b, c});
}

// The points must run round the quad's edge, because it is split along p0 to p2. Each quad gets
// four vertices of its own, which keeps its normal flat and its edges hard. The outward vector
// need not be of unit length.
void AddQuad(Mesh& m, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Vector3 outward) {
    Vector3 n = outward.normalized();
    uint32_t a = AddVertex(m, p0, n, {0, 0}), b = AddVertex(m, p1, n, {1, 0});
    uint32_t c = AddVertex(m, p2, n, {1, 1}), d = AddVertex(m, p3, n, {0, 1});
    AddTriangle(m, a, b, c, outward);
    AddTriangle(m, a, c, d, outward);
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
    m->RecalculateBounds();
    m->MarkChanged();
    return m;
}

// Latitude-longitude sphere; with `stretch` the equator ring is doubled and the halves pulled
// apart by that much up and down (a capsule).
std::shared_ptr<Mesh> RoundShape(float radius, float stretch, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    // Rounded down to an even count so that one ring lies exactly on the equator, where a capsule
    // is split: 7 becomes 6, and 1 becomes 2.
    rings = std::max(rings & ~1, 2);
    struct Ring {
        float phi, offset;
    };
    std::vector<Ring> ringList;
    for (int r = 0; r <= rings; ++r) {
        float phi = Mathf::PI * r / rings;
        if (r == rings / 2 && stretch > 0) {
            // Two rings with the same angle, one raised and one lowered, form the capsule's
            // straight wall. With 8 rings the list grows from 9 entries to 10.
            ringList.push_back({phi, stretch});
            ringList.push_back({phi, -stretch});
        } else {
            ringList.push_back({phi, r < rings / 2 ? stretch : -stretch});
        }
    }
    for (size_t r = 0; r < ringList.size(); ++r) {
        auto [phi, offset] = ringList[r];
        float y = std::cos(phi) * radius, ring = std::sin(phi) * radius;
        // The first column is repeated at the end with u = 1; sharing it would squeeze the whole
        // texture backwards into the last segment.
        for (int s = 0; s <= segments; ++s) {
            float theta = 2 * Mathf::PI * s / segments;
            Vector3 n{std::cos(theta) * std::sin(phi), std::cos(phi), std::sin(theta) * std::sin(phi)};
            AddVertex(*m, {std::cos(theta) * ring, y + offset, std::sin(theta) * ring}, n,
                      {static_cast<float>(s) / segments, 1.f - static_cast<float>(r) / (ringList.size() - 1)});
        }
    }
    uint32_t row = segments + 1;
    auto last = static_cast<uint32_t>(ringList.size() - 1);
    for (uint32_t r = 0; r < last; ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            Vector3 mid = (m->vertices[a] + m->vertices[d]) * 0.5f;
            // Points away from the nearest spot on the capsule's inner axis. With stretch 1, a
            // middle at y = 1.6 keeps 0.6, while one at 0.4 gives 0, straight out from the wall. A
            // sphere has stretch 0 and keeps y whole.
            Vector3 out{mid.x, mid.y - Mathf::Clamp(mid.y, -stretch, stretch), mid.z};
            // At the poles a whole ring falls on one point, so the first and last bands have one
            // real triangle per segment and the one without area is left out.
            if (r > 0) AddTriangle(*m, a, b, d, out);
            if (r + 1 < last) AddTriangle(*m, a, d, c, out);
        }
    return Finish(m);
}

}  // namespace

std::shared_ptr<Mesh> MeshFactory::Box(Vector3 size) {
    auto m = std::make_shared<Mesh>();
    Vector3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            // The normal's axis and the two after it span the face. For size (2, 4, 6), axis 0 and
            // sign 1, the centre is (1, 0, 0) and the corners lie at y = ±2, z = ±3.
            Vector3 n{}, u{}, v{};
            n[axis] = static_cast<float>(sign);
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            Vector3 c = Vector3::Scale(n, h);
            Vector3 du = Vector3::Scale(u, h), dv = Vector3::Scale(v, h);
            AddQuad(*m, c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
        }
    return Finish(m);
}

// Centred on the origin, from -height / 2 to height / 2. Walls and caps do not share vertices,
// since their normals differ at the rim.
std::shared_ptr<Mesh> MeshFactory::Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    uint32_t top = AddVertex(*m, {0, h, 0}, Vector3::up(), {0.5f, 0.5f});
    uint32_t bottom = AddVertex(*m, {0, -h, 0}, Vector3::down(), {0.5f, 0.5f});
    for (int s = 0; s < segments; ++s) {
        float a0 = 2 * Mathf::PI * s / segments, a1 = 2 * Mathf::PI * (s + 1) / segments;
        Vector3 p0{std::cos(a0) * radius, 0, std::sin(a0) * radius}, p1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
        // The middle of the chord serves as the outward direction, so each wall segment is shaded
        // flat.
        Vector3 out = (p0 + p1) * 0.5f;
        AddQuad(*m, p0 + Vector3{0, -h, 0}, p1 + Vector3{0, -h, 0}, p1 + Vector3{0, h, 0}, p0 + Vector3{0, h, 0}, out);
        uint32_t t0 = AddVertex(*m, p0 + Vector3{0, h, 0}, Vector3::up(), {0, 0});
        uint32_t t1 = AddVertex(*m, p1 + Vector3{0, h, 0}, Vector3::up(), {1, 0});
        AddTriangle(*m, top, t0, t1, Vector3::up());
        uint32_t b0 = AddVertex(*m, p0 + Vector3{0, -h, 0}, Vector3::down(), {0, 0});
        uint32_t b1 = AddVertex(*m, p1 + Vector3{0, -h, 0}, Vector3::down(), {1, 0});
        AddTriangle(*m, bottom, b0, b1, Vector3::down());
    }
    return Finish(m);
}

// Stands on y = 0 with its tip at height, unlike the cylinder, which is centred.
std::shared_ptr<Mesh> MeshFactory::Cone(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    uint32_t center = AddVertex(*m, {}, Vector3::down(), {0.5f, 0.5f});
    for (int s = 0; s < segments; ++s) {
        float a0 = 2 * Mathf::PI * s / segments, a1 = 2 * Mathf::PI * (s + 1) / segments;
        Vector3 p0{std::cos(a0) * radius, 0, std::sin(a0) * radius}, p1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
        Vector3 mid = (p0 + p1) * 0.5f;
        // Perpendicular to the slope: for radius 3 and height 4 the side runs along (-3, 4) and
        // this gives (4, 3), whose dot product with it is 0.
        Vector3 out = mid.normalized() * height + Vector3{0, radius, 0};
        uint32_t a = AddVertex(*m, p0, out.normalized(), {0, 0}), b = AddVertex(*m, p1, out.normalized(), {1, 0});
        // The tip is repeated for each segment so that it can carry that facet's normal.
        uint32_t apex = AddVertex(*m, {0, height, 0}, out.normalized(), {0.5f, 1});
        AddTriangle(*m, a, b, apex, out);
        uint32_t c = AddVertex(*m, p0, Vector3::down(), {0, 0}), d = AddVertex(*m, p1, Vector3::down(), {1, 0});
        AddTriangle(*m, center, c, d, Vector3::down());
    }
    return Finish(m);
}

std::shared_ptr<Mesh> MeshFactory::Capsule(float radius, float height, int segments) {
    // The height includes both round ends: height 2 and radius 0.5 leave 0.5 of stretch each way.
    // A height below twice the radius gives a plain sphere.
    return RoundShape(radius, std::max(0.f, height * 0.5f - radius), segments, 8);
}

std::shared_ptr<Mesh> MeshFactory::Sphere(float radius, int segments, int rings) {
    return RoundShape(radius, 0, segments, rings);
}

std::shared_ptr<Mesh> MeshFactory::Plane(Vector2 size, int cellsX, int cellsZ) {
    auto m = std::make_shared<Mesh>();
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    for (int z = 0; z <= cellsZ; ++z)
        for (int x = 0; x <= cellsX; ++x) {
            float u = static_cast<float>(x) / cellsX, v = static_cast<float>(z) / cellsZ;
            AddVertex(*m, {(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, Vector3::up(), {u, v});
        }
    // A row has one more vertex than cells. With cellsX = 2, cell (1, 1) uses vertices 4, 5, 7 and
    // 8.
    int row = cellsX + 1;
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x) {
            uint32_t a = z * row + x, b = a + 1, c = a + row, d = c + 1;
            AddTriangle(*m, a, b, d, Vector3::up());
            AddTriangle(*m, a, d, c, Vector3::up());
        }
    return Finish(m);
}

Color MeshFactory::TerrainColor(const TerrainPalette& p, float height, float slope) {
    Color base;
    // Runs downwards from the waterline: -1 is a quarter of the way from sand to seabed.
    if (height < 0) base = Color::Lerp(p.sand, p.seabed, Mathf::InverseLerp(0.f, -4.f, height));
    else if (height < p.sandTop) base = p.sand;
    else {
        // Sand fades into grass over the first 1.2 units above sandTop, which avoids a hard line
        // between them.
        float t = Mathf::InverseLerp(p.sandTop, p.sandTop + 1.2f, height);
        Color grass = Color::Lerp(p.grass, p.darkGrass, Mathf::InverseLerp(p.sandTop, p.grassTop, height));
        base = Color::Lerp(p.sand, grass, t);
        if (height > p.snowLine) base = Color::Lerp(base, p.snow, Mathf::InverseLerp(p.snowLine, p.snowLine + 15.f, height));
    }
    // Rock blends in over 12 degrees around the palette's limit, so a slope exactly at the limit
    // is half rock.
    float rock = Mathf::InverseLerp(p.rockSlopeDegrees - 6.f, p.rockSlopeDegrees + 6.f, slope);
    // Low ground keeps 40 percent of its rock, so the half above becomes 0.2 and beaches stay
    // mostly sand.
    if (height < p.sandTop * 0.5f) rock *= 0.4f;
    // Applied last, so steep ground shows rock through grass and snow alike.
    return Color::Lerp(base, p.rock, rock);
}

namespace {

// The terrain of every `step`th sample, coloured and mapped like the finest level.
class TerrainBuilder {
public:
    TerrainBuilder(const Heightfield& field, const TerrainPalette& palette, float uvScale)
        : field_(field), palette_(palette), uvScale_(uvScale), mesh_(std::make_shared<Mesh>()) {}

    uint32_t Sample(int c, int r) {
        // One vertex per field sample, however many cells touch it. The key is the sample's
        // position in the field: with 65 columns, column 3 of row 2 is 133. The zero is a
        // placeholder until the vertex exists.
        auto [it, fresh] = index_.try_emplace(static_cast<int64_t>(r) * field_.columns() + c, 0);
        if (!fresh) return it->second;
        Vector2 xz = field_.SamplePosition(c, r);
        float h = field_.At(c, r);
        Vector3 n = field_.Normal(xz.x, xz.y);
        // Texture coordinates come from world x-z, so the pattern stays in place when the level of
        // detail changes.
        it->second = AddVertex(*mesh_, {xz.x, h, xz.y}, n, {xz.x / uvScale_, xz.y / uvScale_});
        // The angle from upright in degrees: n.y of about 0.707 gives 45. The clamp keeps a
        // rounding error past 1 from making acos return NaN.
        mesh_->colors.push_back(MeshFactory::TerrainColor(palette_, h, std::acos(Mathf::Clamp(n.y, -1.f, 1.f)) * Rad2Deg));
        return it->second;
    }

    // Cells `step` samples wide; along the field's rim every `rimStep`th sample is kept, so the
    // rim matches a neighbouring tile drawn at that finer step and no cracks open between them.
    std::shared_ptr<Mesh> Grid(int step, int rimStep) {
        // The step must divide both counts less one, and rimStep must divide the step; otherwise
        // the far rims are not recognised. The builder serves one grid, as its mesh and index
        // carry over.
        int lastC = field_.columns() - 1, lastR = field_.rows() - 1;
        for (int r = 0; r < lastR; r += step)
            for (int c = 0; c < lastC; c += step) {
                bool south = r == 0, north = r + step == lastR, west = c == 0, east = c + step == lastC;
                if (!south && !north && !west && !east) {
                    uint32_t a = Sample(c, r), b = Sample(c + step, r), d = Sample(c, r + step), e = Sample(c + step, r + step);
                    // Alternate the diagonal so slopes do not all crease the same way.
                    if ((r / step + c / step) & 1) {
                        AddTriangle(*mesh_, a, b, e, Vector3::up());
                        AddTriangle(*mesh_, a, e, d, Vector3::up());
                    } else {
                        AddTriangle(*mesh_, a, b, d, Vector3::up());
                        AddTriangle(*mesh_, b, e, d, Vector3::up());
                    }
                    continue;
                }
                // A rim cell: its outline with the rim's extra samples, fanned from a corner off the rim.
                std::vector<uint32_t> ring;
                // Adds one side without its end corner, which the next side adds, so no vertex
                // appears twice. With step 4 and rimStep 1 a rim side adds 4 samples and an inner
                // side 1.
                auto side = [&](int c0, int r0, int dc, int dr, bool onRim) {
                    int n = onRim ? step / rimStep : 1, stride = onRim ? rimStep : step;
                    for (int k = 0; k < n; ++k) ring.push_back(Sample(c0 + dc * stride * k, r0 + dr * stride * k));
                };
                side(c, r, 1, 0, south);
                side(c + step, r, 0, 1, east);
                side(c + step, r + step, -1, 0, north);
                side(c, r + step, 0, -1, west);
                const uint32_t corners[4] = {Sample(c, r), Sample(c + step, r), Sample(c + step, r + step), Sample(c, r + step)};
                const bool cornerOnRim[4] = {south || west, south || east, north || east, north || west};
                // Fanning from a rim corner would make flat slivers with the samples on the same
                // edge. Terrain asks for at least four cells each way, so no cell touches opposite
                // rims and a free corner exists.
                int pivot = 0;
                while (pivot < 4 && cornerOnRim[pivot]) ++pivot;
                size_t at = std::find(ring.begin(), ring.end(), corners[pivot]) - ring.begin();
                // The fan makes two triangles fewer than the outline has points, wrapping past the
                // end of the ring: 7 points give 5.
                for (size_t k = 1; k + 1 < ring.size(); ++k)
                    AddTriangle(*mesh_, ring[at], ring[(at + k) % ring.size()], ring[(at + k + 1) % ring.size()], Vector3::up());
            }
        return Finish(mesh_);
    }

private:
    // Held by reference, so the field and palette must outlive the builder.
    const Heightfield& field_;
    const TerrainPalette& palette_;
    float uvScale_;
    std::shared_ptr<Mesh> mesh_;
    std::unordered_map<int64_t, uint32_t> index_;
};

// A coarse level takes over where one of its cells is about this many cells' width away, so
// its facets are no larger on screen than those of the finest level half as far away.
constexpr float kLodCellsAway = 30.f;

}  // namespace

std::shared_ptr<Mesh> MeshFactory::Terrain(const Heightfield& field, const TerrainPalette& palette, int step,
                                           float uvScale) {
    auto m = std::make_shared<Mesh>();
    // Only whole steps are covered, so the step should divide both counts less one: 65 columns at
    // step 4 give 17 vertices a row and reach the last sample.
    step = std::max(step, 1);
    int cols = (field.columns() - 1) / step + 1, rows = (field.rows() - 1) / step + 1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            Vector2 xz = field.SamplePosition(c * step, r * step);
            float h = field.At(c * step, r * step);
            Vector3 n = field.Normal(xz.x, xz.y);
            AddVertex(*m, {xz.x, h, xz.y}, n, {xz.x / uvScale, xz.y / uvScale});
            m->colors.push_back(TerrainColor(palette, h, std::acos(Mathf::Clamp(n.y, -1.f, 1.f)) * Rad2Deg));
        }
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < cols; ++c) {
            uint32_t a = r * cols + c, b = a + 1, d = a + cols, e = d + 1;
            // Alternate the diagonal so slopes do not all crease the same way.
            if ((r + c) & 1) {
                AddTriangle(*m, a, b, e, Vector3::up());
                AddTriangle(*m, a, e, d, Vector3::up());
            } else {
                AddTriangle(*m, a, b, d, Vector3::up());
                AddTriangle(*m, b, e, d, Vector3::up());
            }
        }
    Finish(m);
    float cell = field.columns() > 1 ? field.size().x / (field.columns() - 1) : 0;
    // At most two coarser levels, at twice and four times the step. Stopping at the first that
    // does not fit loses nothing, as the next would fail the same tests.
    for (int coarse = step * 2; coarse <= step * 4 && cell > 0; coarse *= 2) {
        // Only grids the coarse step divides keep their rim; small grids are not worth it.
        if ((field.columns() - 1) % coarse || (field.rows() - 1) % coarse || (field.columns() - 1) / coarse < 4 ||
            (field.rows() - 1) / coarse < 4)
            break;
        // With samples 2 m apart and step 1, the levels take over at 120 m and 240 m. Their rims
        // keep the finest level's samples.
        m->lods.push_back({TerrainBuilder(field, palette, uvScale).Grid(coarse, step), cell * coarse * kLodCellsAway});
    }
    return m;
}

// Cuts off one corner at a time whose triangle holds no other point. Returns indices into the
// outline, three per triangle, or nothing for fewer than three points. Five corners of a simple
// outline give three triangles.
std::vector<uint32_t> MeshFactory::Triangulate(const std::vector<Vector2>& outline) {
    std::vector<uint32_t> out;
    size_t n = outline.size();
    if (n < 3) return out;
    float area = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 &a = outline[i], &b = outline[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    // The sum is twice the signed area; its sign lets the tests below treat both windings alike.
    float sign = area >= 0 ? 1.f : -1.f;
    std::vector<uint32_t> left(n);
    for (size_t i = 0; i < n; ++i) left[i] = static_cast<uint32_t>(i);
    auto cross = [](Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    size_t guard = 0;
    while (left.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t i = 0; i < left.size(); ++i) {
            uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
            Vector2 a = outline[ia], b = outline[ib], c = outline[ic];
            // The small threshold also rejects straight corners, whose triangle would have no
            // area.
            if (cross(a, b, c) * sign <= 1e-9f) continue;  // reflex corner
            bool inside = false;
            for (uint32_t j : left) {
                if (j == ia || j == ib || j == ic) continue;
                Vector2 p = outline[j];
                // A point on the triangle's border counts as inside and blocks the cut.
                if (cross(a, b, p) * sign >= 0 && cross(b, c, p) * sign >= 0 && cross(c, a, p) * sign >= 0) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            out.insert(out.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<long>(i));
            clipped = true;
            // The erase has shifted the positions, so the search starts again from the first
            // corner.
            break;
        }
        if (!clipped) break;  // degenerate outline: keep what was clipped
    }
    if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

std::shared_ptr<Mesh> MeshFactory::Extrude(const std::vector<Vector2>& outline, float height) {
    auto m = std::make_shared<Mesh>();
    size_t n = outline.size();
    // Too few points give an empty mesh, not null.
    if (n < 3) return Finish(m);
    Vector2 centroid;
    for (auto p : outline) centroid += p;
    centroid = centroid / static_cast<float>(n);
    float area = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 &a = outline[i], &b = outline[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = outline[i], b = outline[(i + 1) % n];
        // For a counter-clockwise outline, edge (1, 0) gives the outward direction (0, 0, -1),
        // away from the interior.
        Vector2 e = b - a;
        // Outward side of the edge for the outline's winding (x-z treated as a right-handed plane).
        Vector3 out = area >= 0 ? Vector3{e.y, 0, -e.x} : Vector3{-e.y, 0, e.x};
        AddQuad(*m, {a.x, 0, a.y}, {b.x, 0, b.y}, {b.x, height, b.y}, {a.x, height, a.y}, out);
    }
    std::vector<uint32_t> tris = Triangulate(outline);
    // Both caps reuse one triangle list; AddTriangle turns the bottom one over. They have their
    // own vertices because the walls' normals point sideways.
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap ? height : 0.f;
        Vector3 n3 = cap ? Vector3::up() : Vector3::down();
        auto base = static_cast<uint32_t>(m->vertices.size());
        for (auto p : outline) AddVertex(*m, {p.x, y, p.y}, n3, {p.x, p.y});
        for (size_t t = 0; t + 2 < tris.size(); t += 3) AddTriangle(*m, base + tris[t], base + tris[t + 1], base + tris[t + 2], n3);
    }
    return Finish(m);
}

}  // namespace isles
