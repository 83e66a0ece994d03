#pragma once
/// Small triangle worlds for the navigation tests.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace isles::testing {

/// An indexed triangle list grown quad by quad.
struct TriMesh {
    std::vector<Vector3> vertices;
    std::vector<int> indices;

    /// Two triangles over the corners a, b, c, d in order.
    void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    /// A flat floor at height y.
    void AddFloor(float minX, float minZ, float maxX, float maxZ, float y = 0) {
        AddQuad({minX, y, minZ}, {minX, y, maxZ}, {maxX, y, maxZ}, {maxX, y, minZ});
    }
    /// A closed box.
    void AddBox(Vector3 lo, Vector3 hi) {
        AddFloor(lo.x, lo.z, hi.x, hi.z, hi.y);
        AddFloor(lo.x, lo.z, hi.x, hi.z, lo.y);
        AddQuad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z});
        AddQuad({lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z});
        AddQuad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z});
        AddQuad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z});
    }
};

/// A 40 x 40 m floor centred on the origin, cut by a wall along x from -15 to 15 at z = 0.
inline TriMesh FloorWithWall(float wallX = 0) {
    TriMesh m;
    m.AddFloor(-20, -20, 20, 20);
    m.AddBox({wallX - 15, 0, -0.5f}, {wallX + 15, 3, 0.5f});
    return m;
}

/// Two 17 x 20 m islands with a 6 m gap between them (x from -3 to 3).
inline TriMesh TwoIslands() {
    TriMesh m;
    m.AddFloor(-20, -10, -3, 10);
    m.AddFloor(3, -10, 20, 10);
    return m;
}

inline std::shared_ptr<NavMesh> Build(const TriMesh& m, const NavMeshBuildSettings& s = {}) {
    return NavMesh::Build(m.vertices, m.indices, s);
}

}  // namespace isles::testing
