/*
 * Gives each mesh its id, derives normals and bounds from its arrays, and merges meshes.
 * RecalculateNormals and Append bump the version themselves; RecalculateBounds does not.
 */
#include "engine/render/Mesh.h"

#include <atomic>

namespace isles {
namespace {
// Atomic, so meshes built on different threads still get distinct ids.
std::atomic<uint64_t> nextMeshId{1};
}

Mesh::Mesh() : id_(nextMeshId.fetch_add(1)) {}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3{});
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // A triangle with an index past the vertices is skipped.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Left unnormalised, its length is twice the triangle's area, so larger faces weigh more
        // in the shared normal.
        Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) n = n.normalized();
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const auto& v : vertices)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], v[k]);
            hi[k] = std::max(hi[k], v[k]);
        }
    bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Mesh::Append(const Mesh& other, const Matrix4x4& placement, Color tint) {
    auto base = static_cast<uint32_t>(vertices.size());
    bool hadColors = !colors.empty() || !other.colors.empty() || !(tint == Color::white());
    // Vertices from before colours were needed become white, keeping colours aligned with
    // positions.
    if (hadColors && colors.size() < vertices.size()) colors.resize(vertices.size(), Color::white());
    // Pads missing entries so that the pushes below land at the new vertices' indices.
    normals.resize(vertices.size());
    uv.resize(vertices.size());
    for (size_t i = 0; i < other.vertices.size(); ++i) {
        vertices.push_back(placement.MultiplyPoint3x4(other.vertices[i]));
        normals.push_back(i < other.normals.size() ? placement.MultiplyVector(other.normals[i]).normalized() : Vector3::up());
        uv.push_back(i < other.uv.size() ? other.uv[i] : Vector2{});
        if (hadColors) {
            Color c = i < other.colors.size() ? other.colors[i] : Color::white();
            colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
        }
    }
    // The other mesh's indices start at zero: with 24 vertices already here, its index 3 becomes
    // 27.
    for (uint32_t t : other.triangles) triangles.push_back(base + t);
    RecalculateBounds();
    MarkChanged();
}

}  // namespace isles
