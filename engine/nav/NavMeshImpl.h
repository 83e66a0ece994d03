#pragma once
/// Inside of NavMesh, shared by the nav module's sources only: game code never includes this.
#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace isles {

/// One tile's Detour data as dtCreateNavMeshData allocates it; freed unless handed to a dtNavMesh.
class NavTileData {
public:
    NavTileData() = default;
    NavTileData(unsigned char* data, int size) : data_(data), size_(size) {}
    NavTileData(NavTileData&& o) noexcept : data_(o.data_), size_(o.size_) { o.data_ = nullptr; o.size_ = 0; }
    NavTileData& operator=(NavTileData&& o) noexcept;
    ~NavTileData() { dtFree(data_); }
    unsigned char* data() const { return data_; }
    int size() const { return size_; }
    /// Gives up ownership (the navmesh frees the data from now on).
    unsigned char* Release();

private:
    unsigned char* data_ = nullptr;
    int size_ = 0;
};

/// Detour deleters for unique_ptr.
struct DetourDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

/// Area and flag every walkable polygon gets (the default filter needs a non-zero flag).
inline constexpr unsigned char kGroundArea = 0;
inline constexpr unsigned short kWalkFlag = 1;
/// Longest corridor a path query returns, in polygons.
inline constexpr int kMaxPathPolys = 2048;

struct NavMesh::Impl {
    NavMeshBuildSettings settings;
    uint64_t hash = 0;
    bool fromCache = false;
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query;
    dtQueryFilter filter;

    /// Creates the Detour mesh and query from tiles (taking their data); false on any failure.
    bool Init(const dtNavMeshParams& params, std::vector<NavTileData>& tiles);
    /// Box around a point in which an agent or path end snaps onto the navmesh.
    void SnapExtents(float* halfExtents) const;
    /// Nearest polygon to a point within the snap box; 0 when none.
    dtPolyRef Nearest(Vector3 position, float* nearestOut) const;
};

}  // namespace isles
