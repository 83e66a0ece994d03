/*
 * Builds a textured triangle fan, one centre vertex plus a ring of `segments` vertices, and adds
 * it to the UI mesh in the graphic's colour.
 */
#include "worldmap/MapDisc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/UiMesh.h"

namespace isles {

void MapDisc::Populate(UiMesh& mesh, const UiRect& rect, float alpha, Vector2) {
    if (!texture || segments < 3) return;
    // Kept between calls to reuse its storage, so it has to be cleared before each fill.
    static thread_local ShapeTriangles disc;
    disc.Clear();
    const Vector2 c = rect.center();
    const float radius = std::min(rect.w, rect.h) * 0.5f;
    // Texture rows run top-down: v = 0 at the top of the rectangle.
    auto vertex = [&](Vector2 p, float coverage) {
        disc.vertices.push_back({p, {(p.x - rect.x) / rect.w, 1 - (p.y - rect.y) / rect.h}, coverage});
    };
    vertex(c, 1);
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        vertex(c + Vector2{std::cos(a), std::sin(a)} * radius, 1);
    }
    const auto n = static_cast<uint32_t>(segments);
    // Index 0 is the centre; the modulo closes the circle, so with 48 segments the last triangle
    // is 0, 48, 1.
    for (uint32_t i = 0; i < n; ++i) disc.indices.insert(disc.indices.end(), {0u, 1 + i, 1 + (i + 1) % n});
    mesh.SetTextureId(texture->overlayTextureId());
    mesh.Add(disc, drawColor(alpha));
}

}  // namespace isles
