#pragma once
/// A triangle mesh: triangles for static and kinematic geometry; a mesh on a dynamic body must be
/// marked convex and collides as the convex hull of its vertices.
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace isles {

/// Vertices and triangle indices in local space, shared between colliders.
struct TriangleMesh {
    std::vector<Vector3> vertices;
    /// Three indices per triangle.
    std::vector<int> triangles;
};

class MeshCollider final : public Collider {
public:
    const std::shared_ptr<const TriangleMesh>& sharedMesh() const { return mesh_; }
    /// Sets the mesh; triangles with an index out of range are dropped with a warning.
    void SetMesh(std::shared_ptr<const TriangleMesh> mesh);
    bool convex() const { return convex_; }
    void SetConvex(bool value);

private:
    void BuildShape(detail::ShapeHolder& out, Vector3 scale) const override;
    std::function<void(detail::ShapeHolder&)> ShapeJob(Vector3 scale) const override;
    float Volume(Vector3 scale) const override;
    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    std::shared_ptr<const TriangleMesh> mesh_;
    bool convex_ = false;
};

}  // namespace isles
