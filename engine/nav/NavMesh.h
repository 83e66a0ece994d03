#pragma once
/// A walkable surface for agents: built with Recast from world triangles in square tiles,
/// answered by Detour, saved to and loaded from bytes. Queries run on the main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace isles {

/// How the navmesh is voxelised and which agent it is carved for (metres and degrees).
struct NavMeshBuildSettings {
    /// Horizontal voxel size.
    float cellSize = 0.3f;
    /// Vertical voxel size.
    float cellHeight = 0.2f;
    /// Agents keep this far from walls and edges.
    float agentRadius = 0.5f;
    /// Clearance an agent needs under overhangs.
    float agentHeight = 2.0f;
    /// Highest step an agent walks up.
    float agentMaxClimb = 0.4f;
    /// Steepest walkable slope.
    float agentMaxSlope = 45.0f;
    /// Tile edge in voxels; the world is cut into tiles of tileSize * cellSize metres.
    int tileSize = 128;
};

/// Result of a nearest-point query.
struct NavMeshHit {
    Vector3 position;
    float distance = Mathf::Infinity;
    bool hit = false;
};

/// Whether a path reaches its target.
enum class NavMeshPathStatus {
    PathComplete,  ///< ends at the target
    PathPartial,   ///< ends at the reachable point closest to the target
    PathInvalid,   ///< no path (start or target not on the navmesh)
};

/// Corners of a computed path, from the start to its end.
struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    /// Sum of the corner-to-corner distances.
    float Length() const;
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Builds from an indexed triangle list (three indices per triangle, either winding); null
    /// and an error logged when the input or settings are unusable or nothing is walkable.
    static std::shared_ptr<NavMesh> Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                                          const NavMeshBuildSettings& settings = {});
    /// Reads bytes written by ToBytes; null (with a warning) when they are damaged or foreign.
    static std::shared_ptr<NavMesh> FromBytes(std::string_view bytes);
    /// The whole navmesh with a checksum, for the cache file.
    std::string ToBytes() const;

    /// Hash of the geometry and settings that keys the cache.
    static uint64_t ComputeHash(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                                const NavMeshBuildSettings& settings);
    /// Hash this navmesh was built for (0 when built from bytes of an unknown source).
    uint64_t hash() const;
    /// True when this navmesh came out of the cache rather than a fresh build.
    bool loadedFromCache() const;
    const NavMeshBuildSettings& settings() const;
    /// Number of non-empty tiles.
    int tileCount() const;

    /// Closest navmesh point within maxDistance of position.
    bool FindClosestPoint(Vector3 position, float maxDistance, NavMeshHit& hit) const;
    /// Path between the navmesh points nearest to source and target; true for a complete or
    /// partial path, false (status PathInvalid) when either end is off the navmesh.
    bool FindPath(Vector3 source, Vector3 target, NavMeshPath& path) const;

    /// FindClosestPoint on the current engine's navigation system; false when it has no navmesh.
    static bool SamplePosition(Vector3 position, float maxDistance, NavMeshHit& hit);
    /// FindPath on the current engine's navigation system; false when it has no navmesh.
    static bool CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path);

    /// Detour state; only the nav module's sources see its definition.
    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    NavMesh();
    std::unique_ptr<Impl> impl_;
};

}  // namespace isles
