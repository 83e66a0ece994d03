#include "world/scenes/MapPicture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshFactory.h"

namespace isles {
namespace {

/// Water shallower than this is drawn (m); deeper water is the cleared background.
constexpr float kShallowDepth = 10;
/// Ground cells per tile side: the minimap's view meets a few tiles, the rest are culled.
constexpr int kTileCells = 40;
/// Heights of the layers above the ground colours, so the camera from above sees them on top (m).
constexpr float kPavementLift = 0.3f, kSiteLift = 0.5f, kRoadLift = 0.8f, kBuildingLift = 1.1f;

Color Shaded(Color c, float light) {
    return {std::min(1.f, c.r * light), std::min(1.f, c.g * light), std::min(1.f, c.b * light), 1};
}

// A flat x-z quad, wound to face up.
void Quad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color colour) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (Vector3 v : {a, b, c, d}) {
        m.vertices.push_back(v);
        m.colors.push_back(colour);
    }
    static constexpr uint32_t kUp[6] = {0, 1, 2, 0, 2, 3}, kDown[6] = {0, 2, 1, 0, 3, 2};
    const uint32_t* order = Vector3::Cross(b - a, c - a).y > 0 ? kUp : kDown;
    for (int i = 0; i < 6; ++i) m.triangles.push_back(base + order[i]);
}

// A rectangle of the given size centred at c, turned by yaw degrees.
void Box(Mesh& m, Vector2 c, Vector2 size, float yaw, float y, Color colour) {
    const float rad = yaw * Deg2Rad;
    const Vector3 right{std::cos(rad) * size.x * 0.5f, 0, -std::sin(rad) * size.x * 0.5f};
    const Vector3 fwd{std::sin(rad) * size.y * 0.5f, 0, std::cos(rad) * size.y * 0.5f};
    const Vector3 o{c.x, y, c.y};
    Quad(m, o - right - fwd, o - right + fwd, o + right + fwd, o + right - fwd, colour);
}

void Disc(Mesh& m, Vector2 c, float radius, float y, Color colour) {
    constexpr int kSides = 24;
    const auto centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({c.x, y, c.y});
    m.colors.push_back(colour);
    for (int i = 0; i < kSides; ++i) {
        const float a = 2 * Mathf::PI * static_cast<float>(i) / kSides;
        m.vertices.push_back({c.x + std::sin(a) * radius, y, c.y + std::cos(a) * radius});
        m.colors.push_back(colour);
    }
    // Clockwise seen from above is the upward face for points laid out by sin/cos this way.
    for (uint32_t i = 0; i < kSides; ++i) m.triangles.insert(m.triangles.end(), {centre, centre + 1 + i, centre + 1 + (i + 1) % kSides});
}

// One tile of the ground: cells [c0, c1) x [r0, r1) of `step` samples each, with only the
// vertices its shallow-or-higher cells use.
std::shared_ptr<Mesh> GroundTile(const HeightGrid& g, int c0, int r0, int cells, int step) {
    const TerrainPalette palette;
    // Light from the north-west, as maps are shaded.
    const Vector3 light = Vector3{-0.5f, 0.75f, 0.45f}.normalized();
    const float d = g.spacing() * static_cast<float>(step);
    auto m = std::make_shared<Mesh>();
    m->name = "MapGround";
    std::vector<int> index((cells + 1) * (cells + 1), -1);
    auto vertex = [&](int c, int r) {
        int& slot = index[r * (cells + 1) + c];
        if (slot >= 0) return static_cast<uint32_t>(slot);
        const int gc = c0 + c * step, gr = r0 + r * step;
        const Vector2 p = g.PositionOf(gc, gr);
        const float h = g.At(gc, gr);
        Color colour;
        if (h <= 0) {
            colour = Color::Lerp(MapPicture::kShallowSea, MapPicture::kDeepSea, -h / kShallowDepth);
        } else {
            const float dx = g.At(gc + step, gr) - g.At(gc - step, gr), dz = g.At(gc, gr + step) - g.At(gc, gr - step);
            const Vector3 n = Vector3{-dx, 2 * d, -dz}.normalized();
            const float shade = 0.72f + 0.45f * std::max(0.f, Vector3::Dot(n, light));
            Color ground = MeshFactory::TerrainColor(palette, h, g.SlopeDegrees(p.x, p.y));
            if (g.SurfaceOf(gc, gr) == Surface::Lava) ground = Color::FromBytes(120, 60, 40);
            colour = Shaded(ground, shade);
        }
        slot = static_cast<int>(m->vertices.size());
        m->vertices.push_back({p.x, 0, p.y});
        m->colors.push_back(colour);
        return static_cast<uint32_t>(slot);
    };
    for (int r = 0; r < cells; ++r)
        for (int c = 0; c < cells; ++c) {
            float top = -1e9f;
            for (auto [dc, dr] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
                top = std::max(top, g.At(c0 + (c + dc) * step, r0 + (r + dr) * step));
            if (top < -kShallowDepth) continue;
            // Rows grow along +z and columns along +x: (c, r), (c, r + 1), (c + 1, r + 1) faces up.
            const uint32_t a = vertex(c, r), b = vertex(c, r + 1), e = vertex(c + 1, r + 1), f = vertex(c + 1, r);
            m->triangles.insert(m->triangles.end(), {a, b, e, a, e, f});
        }
    if (m->triangles.empty()) return nullptr;
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

}  // namespace

Rect MapPicture::IslandBounds(const WorldLayout& w) {
    Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    auto grow = [&](Vector2 p) {
        r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
        r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
    };
    for (const IslandSite& i : w.islands) {
        // Coasts wander past the mean radius.
        const float reach = i.radius * 1.35f;
        grow(i.center - Vector2{reach, reach});
        grow(i.center + Vector2{reach, reach});
    }
    if (w.runway.size().x > 0) {
        grow(w.runway.min);
        grow(w.runway.max);
    }
    if (r.min.x > r.max.x) return {{-500, -500}, {500, 500}};
    return r;
}

std::vector<std::shared_ptr<Mesh>> MapPicture::Build(const WorldLayout& w, int step) {
    step = std::max(1, step);
    std::vector<std::shared_ptr<Mesh>> out;
    const HeightGrid& g = w.ground;
    Rect area = IslandBounds(w);
    const int c0 = g.ColumnOf(area.min.x - 100), c1 = g.ColumnOf(area.max.x + 100);
    const int r0 = g.RowOf(area.min.y - 100), r1 = g.RowOf(area.max.y + 100);
    for (int r = r0; r < r1; r += kTileCells * step)
        for (int c = c0; c < c1; c += kTileCells * step)
            if (auto tile = GroundTile(g, c, r, kTileCells, step)) out.push_back(std::move(tile));

    auto m = std::make_shared<Mesh>();
    m->name = "MapFeatures";

    const Color pavement = Color::FromBytes(204, 200, 190), asphalt = Color::FromBytes(70, 72, 78);
    constexpr float kBlock = 90, kInset = 5;
    for (float z = w.town.min.y; z + 1 < w.town.max.y; z += kBlock)
        for (float x = w.town.min.x; x + 1 < w.town.max.x; x += kBlock)
            Box(*m, {x + kBlock * 0.5f, z + kBlock * 0.5f}, {kBlock - 2 * kInset, kBlock - 2 * kInset}, 0, kPavementLift, pavement);
    if (w.runway.size().x > 0) Box(*m, w.runway.center(), w.runway.size(), 0, kSiteLift, asphalt);
    for (const Pier& p : w.piers) {
        const float rad = p.yaw * Deg2Rad;
        const Vector2 dir{std::sin(rad), std::cos(rad)};
        Box(*m, Vector2{p.start.x, p.start.z} + dir * (p.length * 0.5f), {p.width, p.length}, p.yaw, kSiteLift, Color::FromBytes(150, 110, 70));
    }
    if (w.lava.radius > 0) Disc(*m, {w.lava.center.x, w.lava.center.z}, w.lava.radius * 1.2f, kSiteLift, Color::FromBytes(255, 96, 24));

    const RoadGraph& roads = w.roads;
    for (size_t e = 0; e < roads.edges.size(); ++e) {
        const Vector3 a = roads.nodes[roads.edges[e].first], b = roads.nodes[roads.edges[e].second];
        const Vector2 a2{a.x, a.z}, b2{b.x, b.z};
        const Vector2 d = b2 - a2;
        const float len = d.magnitude();
        if (len < 0.01f) continue;
        // Wider than paved, so roads read at the full map's scale; ends reach into junctions.
        const float width = std::max(8.f, (e < roads.widths.size() ? roads.widths[e] : 8.f) * 1.3f);
        Box(*m, (a2 + b2) * 0.5f, {width, len + width}, std::atan2(d.x, d.y) * Rad2Deg, kRoadLift, kRoad);
    }
    for (const Building& b : w.buildings) {
        const Color roof = b.style == BuildingStyle::Showroom ? Color::FromBytes(200, 90, 150) : Color::FromBytes(150, 128, 118);
        Box(*m, {b.position.x, b.position.z}, {b.size.x, b.size.z}, b.yaw, kBuildingLift, roof);
    }
    m->RecalculateNormals();
    m->RecalculateBounds();
    out.push_back(std::move(m));
    return out;
}

}  // namespace isles
