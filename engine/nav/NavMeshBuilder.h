#pragma once
/// Recast tile builder behind NavMesh::Build: voxelises the triangles tile by tile on all cores.
#include <vector>

#include "engine/nav/NavMeshImpl.h"

namespace isles {

class NavMeshBuilder {
public:
    /// Checks the input, builds every non-empty tile and sizes the Detour mesh parameters to
    /// them; false (with an error logged) when the input is unusable or nothing is walkable.
    static bool Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                      const NavMeshBuildSettings& settings, dtNavMeshParams& params, std::vector<NavTileData>& tiles);
};

}  // namespace isles
