#pragma once
/// Navmeshes kept in a folder as "navmesh-<hash>.bin", keyed by the geometry and settings, so a
/// scene load builds only when the world changed.
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace isles {

class NavMeshCache {
public:
    /// Path of the cache file for a hash inside folder.
    static std::string FilePath(const std::string& folder, uint64_t hash);
    /// Loads the cached navmesh for this geometry, or builds it and writes the cache (temporary
    /// file renamed into place). A missing, damaged or mismatched file means a rebuild; a cache
    /// that cannot be written is logged and the built navmesh still returned. Null only when
    /// the geometry cannot be built.
    static std::shared_ptr<NavMesh> LoadOrBuild(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                                                const NavMeshBuildSettings& settings, const std::string& folder);
};

}  // namespace isles
