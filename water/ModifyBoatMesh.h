#pragma once
/// Cuts a boat's hull mesh against the water surface into the list of fully submerged
/// triangles, once per frame, keeping the hull's winding so every piece faces out.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "water/TriangleData.h"
#include "water/VertexData.h"
#include "water/WaterController.h"

namespace isles::Hullsim {

class ModifyBoatMesh {
public:
    /// Reads the hull from the mesh of the boat object's renderer (an empty hull, logged, when
    /// it has none).
    explicit ModifyBoatMesh(GameObject& boatObj);
    /// A hull given directly, placed by `boatTrans`.
    ModifyBoatMesh(Transform& boatTrans, const Mesh& hull);

    /// The boat's transform: hull vertices are in its local space.
    Ref<Transform> boatTrans;
    /// Hull vertices, local space.
    std::vector<Vector3> boatVertices;
    /// Hull index list, three per triangle (triangles naming a missing vertex are dropped).
    std::vector<uint32_t> boatTriangles;
    /// World-space copy of the hull vertices from the last cut.
    std::vector<Vector3> boatVerticesGlobal;
    /// Signed height of each hull vertex above the water at the last cut (m).
    std::vector<float> allDistancesToWater;
    /// The submerged triangles of the last cut, world space.
    std::vector<TriangleData> underWaterTriangleData;

    /// Cuts the hull against the surface at the current game time.
    void GenerateUnderwaterMesh();
    /// Cuts the hull against the surface as it stands at `timeSinceStart` (s).
    void GenerateUnderwaterMesh(float timeSinceStart);
    /// Writes triangles into `mesh` in the boat's local space: three unshared vertices each.
    void DisplayMesh(Mesh& mesh, const std::string& name, const std::vector<TriangleData>& triangesData) const;

private:
    void Load(const Mesh& hull);
    void AddTriangle(const VertexData& a, const VertexData& b, const VertexData& c);
    void CutOneAbove(const VertexData (&v)[3], const VertexData (&sorted)[3]);
    void CutTwoAbove(const VertexData (&v)[3], const VertexData (&sorted)[3]);

    // The surface of the cut in progress.
    WaveShape waves_;
    float time_ = 0;
};

}  // namespace isles::Hullsim
