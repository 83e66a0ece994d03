/*
 * Rewrites the height grid in passes that depend on their order. RaiseIslands overwrites every
 * height, so it must come first; Level and Carve then blend into what they find, which makes later
 * calls win where areas overlap. Classify reads the finished heights, slopes and lava zone and has
 * to be run again if any of them change.
 */
#include "world/gen/TerrainShaper.h"

#include <cmath>

namespace isles {
namespace {

constexpr float kOpenSea = -40.f;
constexpr float kBeachTop = 3.4f;
constexpr float kRockSlope = 33.f;
constexpr float kRockHeight = 150.f;

}  // namespace

void TerrainShaper::RaiseIslands(GenContext& ctx) {
    HeightGrid& g = ctx.layout.ground;
    for (int r = 0; r < g.samples(); ++r)
        for (int c = 0; c < g.samples(); ++c) {
            Vector2 p = g.PositionOf(c, r);
            float h = kOpenSea;
            // Islands more than 600 m beyond their reach are skipped to save work; where shapes
            // overlap the higher one wins.
            for (const IslandShape& s : ctx.shapes)
                if (Vector2::Distance(p, s.params().center) < s.MaxRadius() + 600) h = std::max(h, s.Height(p));
            g.Set(c, r, h);
        }
}

void TerrainShaper::Level(GenContext& ctx, const Rect& rect, float height, float blend) {
    HeightGrid& g = ctx.layout.ground;
    for (int r = g.RowOf(rect.min.y - blend); r <= g.RowOf(rect.max.y + blend); ++r)
        for (int c = g.ColumnOf(rect.min.x - blend); c <= g.ColumnOf(rect.max.x + blend); ++c) {
            Vector2 p = g.PositionOf(c, r);
            // Both distances are 0 inside the rectangle, giving full weight there. With a blend of
            // 30, a sample 15 m outside moves halfway to the height. The blend must be above 0, as
            // it divides.
            float dx = std::max({rect.min.x - p.x, p.x - rect.max.x, 0.f});
            float dz = std::max({rect.min.y - p.y, p.y - rect.max.y, 0.f});
            float w = 1 - Mathf::SmoothStep(0, 1, std::sqrt(dx * dx + dz * dz) / blend);
            g.Set(c, r, Mathf::Lerp(g.At(c, r), height, w));
        }
}

void TerrainShaper::Carve(GenContext& ctx, Vector3 a, Vector3 b, float halfWidth) {
    HeightGrid& g = ctx.layout.ground;
    // A 12 m road has a half width of 6: the ground is flat to 9 m from the centre line and fades
    // out by 22 m.
    const float flat = halfWidth + 3, blend = halfWidth + 16;
    Vector2 a2{a.x, a.z}, b2{b.x, b.z};
    Vector2 ab = b2 - a2;
    float len2 = std::max(ab.sqrMagnitude(), 1e-6f);
    for (int r = g.RowOf(std::min(a2.y, b2.y) - blend); r <= g.RowOf(std::max(a2.y, b2.y) + blend); ++r)
        for (int c = g.ColumnOf(std::min(a2.x, b2.x) - blend); c <= g.ColumnOf(std::max(a2.x, b2.x) + blend); ++c) {
            Vector2 p = g.PositionOf(c, r);
            float t = Mathf::Clamp01(Vector2::Dot(p - a2, ab) / len2);
            float d = Vector2::Distance(p, a2 + ab * t);
            if (d > blend) continue;
            float w = d <= flat ? 1.f : 1 - Mathf::SmoothStep(0, 1, (d - flat) / (blend - flat));
            // The ground is laid 5 cm below the road so that the two surfaces do not coincide.
            g.Set(c, r, Mathf::Lerp(g.At(c, r), Mathf::LerpUnclamped(a.y, b.y, t) - 0.05f, w));
        }
}

void TerrainShaper::Classify(GenContext& ctx) {
    HeightGrid& g = ctx.layout.ground;
    const LavaZone& lava = ctx.layout.lava;
    for (int r = 0; r < g.samples(); ++r)
        for (int c = 0; c < g.samples(); ++c) {
            Vector2 p = g.PositionOf(c, r);
            float h = g.At(c, r);
            // The order of the tests decides: anything below 0 is seabed even in the lava zone,
            // lava wins over steepness, and a steep beach stays sand.
            Surface s = Surface::Grass;
            if (h < 0)
                s = Surface::Seabed;
            else if (lava.radius > 0 && Vector2::Distance(p, {lava.center.x, lava.center.z}) < lava.radius)
                s = Surface::Lava;
            else if (h < kBeachTop)
                s = Surface::Sand;
            else if (h > kRockHeight || g.SlopeDegrees(p.x, p.y) > kRockSlope)
                s = Surface::Rock;
            g.SetSurface(c, r, s);
        }
}

}  // namespace isles
