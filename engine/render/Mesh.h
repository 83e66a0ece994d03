#pragma once
/// Triangle geometry built in code: positions, normals, vertex colours, texture coordinates.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace isles {

/// Axis-aligned box given by centre and half size.
struct Bounds {
    Vector3 center;
    Vector3 extents;
    /// Radius of the sphere around the box.
    float radius() const { return extents.magnitude(); }
};

class Mesh;

/// A coarser level of detail of a mesh, drawn once every instance of a batch is at least
/// `fromDistance` metres (to its world-aligned bounding box) from a perspective camera.
struct MeshLod {
    std::shared_ptr<const Mesh> mesh;
    float fromDistance = 0;
};

/// Geometry the renderer uploads once and re-uploads when `MarkChanged` bumps its version.
/// Triangles wind clockwise seen from their front (Cross(b - a, c - a) points outward).
class Mesh {
public:
    Mesh();
    /// Shown in logs and dumps.
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Color> colors;  // empty means white
    std::vector<Vector2> uv;
    std::vector<uint32_t> triangles;
    /// Coarser versions by rising distance; whoever changes the arrays rebuilds or clears them.
    std::vector<MeshLod> lods;

    /// Face normals averaged per vertex.
    void RecalculateNormals();
    /// Recomputes the bounding box from the vertices.
    void RecalculateBounds();
    /// Tells the renderer the arrays changed.
    void MarkChanged() { ++version_; }
    const Bounds& bounds() const { return bounds_; }
    uint64_t version() const { return version_; }
    /// Process-unique id the renderer keys its GPU copy by.
    uint64_t id() const { return id_; }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    /// Appends another mesh moved by a matrix (builders combine parts into one mesh).
    void Append(const Mesh& other, const Matrix4x4& placement, Color tint = Color::white());

private:
    Bounds bounds_;
    uint64_t version_ = 1;
    uint64_t id_;
};

}  // namespace isles
