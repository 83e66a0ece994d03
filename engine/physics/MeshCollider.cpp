/*
 * Checks a shared triangle mesh and turns it into a Bullet convex hull or triangle tree. SetMesh
 * filters bad indices up front, because the later builders index vertices unchecked. BuildShape
 * and ShapeJob share BuildMeshShape, so a shape built directly or through a job comes out of the
 * same steps.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Records.h"
#include "engine/scene/GameObject.h"

namespace isles {

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
    if (mesh) {
        const int count = static_cast<int>(mesh->vertices.size());
        bool valid = mesh->triangles.size() % 3 == 0;
        for (int i : mesh->triangles) valid = valid && i >= 0 && i < count;
        if (!valid) {
            Debug::LogWarningf("MeshCollider on '{}': triangles out of range were dropped", gameObject().name);
            // The incoming mesh is const and may be shared, so the filtered triangles go into a
            // new one; vertices are kept whole so the surviving indices stay valid.
            auto clean = std::make_shared<TriangleMesh>();
            clean->vertices = mesh->vertices;
            // Leftover indices that do not fill a triangle are skipped: with 7 indices, t takes 0
            // and 3 only.
            for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
                int a = mesh->triangles[t], b = mesh->triangles[t + 1], c = mesh->triangles[t + 2];
                if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
                clean->triangles.insert(clean->triangles.end(), {a, b, c});
            }
            mesh = std::move(clean);
        }
    }
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool value) {
    if (convex_ == value) return;
    convex_ = value;
    ShapeChanged();
}

namespace {

/// A convex hull of the vertices, or a triangle tree of the triangles, at a scale.
void BuildMeshShape(const TriangleMesh& mesh, bool convex, Vector3 scale, detail::ShapeHolder& out) {
    // With no vertices, or no triangles in the non-convex case below, out.shape is left untouched.
    if (mesh.vertices.empty()) return;
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update for each point; the single recalcLocalAabb
        // after the loop makes up for it.
        for (Vector3 v : mesh.vertices) hull->addPoint(detail::ToBt(Vector3::Scale(v, scale)), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        out.shape = std::move(hull);
        return;
    }
    if (mesh.triangles.empty()) return;
    auto tris = std::make_unique<btTriangleMesh>(true, false);
    const auto& v = mesh.vertices;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3)
        tris->addTriangle(detail::ToBt(Vector3::Scale(v[mesh.triangles[t]], scale)),
                          detail::ToBt(Vector3::Scale(v[mesh.triangles[t + 1]], scale)),
                          detail::ToBt(Vector3::Scale(v[mesh.triangles[t + 2]], scale)));
    out.shape = std::make_unique<btBvhTriangleMeshShape>(tris.get(), true);
    // Bullet's tree shape only points at the triangle data, so the holder must keep both alive
    // together.
    out.mesh = std::move(tris);
}

}  // namespace

void MeshCollider::BuildShape(detail::ShapeHolder& out, Vector3 scale) const {
    if (mesh_) BuildMeshShape(*mesh_, convex_, scale, out);
}

std::function<void(detail::ShapeHolder&)> MeshCollider::ShapeJob(Vector3 scale) const {
    if (!mesh_ || mesh_->vertices.empty()) return {};
    // The job captures the mesh pointer, flag and scale by value, so it never reads the collider
    // and the mesh outlives a later SetMesh.
    return [mesh = mesh_, convex = convex_, scale](detail::ShapeHolder& out) { BuildMeshShape(*mesh, convex, scale, out); };
}

float MeshCollider::Volume(Vector3 scale) const {
    // A triangle surface encloses no reliable volume, so non-convex meshes add no weight.
    if (!convex_ || !mesh_ || mesh_->vertices.empty()) return 0;
    Vector3 lo = Vector3::Scale(mesh_->vertices[0], scale), hi = lo;
    for (Vector3 v : mesh_->vertices) {
        Vector3 p = Vector3::Scale(v, scale);
        // Uses the bounding box, not the hull, so the result is an upper estimate. Tracking both
        // ends copes with negative scale: x values 1 and 3 at scale -1 become -1 and -3, still 2
        // wide.
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], p[i]);
            hi[i] = std::max(hi[i], p[i]);
        }
    }
    return (hi.x - lo.x) * (hi.y - lo.y) * (hi.z - lo.z);
}

void MeshCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    if (!mesh_) return;
    const Transform& t = transform();
    // Taken before the vertices are appended, so indices land after earlier geometry: with 8
    // already there, index 2 becomes 10.
    const int base = static_cast<int>(vertices.size());
    for (Vector3 v : mesh_->vertices) vertices.push_back(t.TransformPoint(center() + v));
    for (int i : mesh_->triangles) indices.push_back(base + i);
}

}  // namespace isles
