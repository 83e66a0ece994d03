/*
 * Turns a triangle list into Detour tile data. After checking the input, Build lays a grid over
 * the world, marks each triangle walkable or not, sorts the triangles into tiles and runs the
 * Recast steps per tile on several threads. The threads share the input read-only and each tile
 * has its own result slot, so no lock is needed. Once all threads have ended, non-empty tiles are
 * collected and the mesh parameters are filled in to match them.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "engine/core/Debug.h"

namespace isles {
namespace {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Recast reads Vector3 arrays as float triples");

// Detour packs salt, tile and polygon indices into 32-bit refs and wants at least 10 salt bits.
constexpr int kMaxIdBits = 22;
// Detour polygons hold at most six vertices, and dtCreateNavMeshData refuses more.
constexpr int kMaxVertsPerPoly = 6;

// Each Recast object must go back to its own free function. Through this deleter the early returns
// in BuildTile release whatever was allocated so far.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Smallest number of bits that can number n items: 5 and 8 need 3, 9 needs 4, 0 and 1 need none.
// The shift limits n to 2^31, so callers must keep it below that.
int Bits(unsigned int n) {
    int bits = 0;
    while ((1u << bits) < n) ++bits;
    return bits;
}

bool SettingsUsable(const NavMeshBuildSettings& s) {
    auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    // A NaN slope fails both comparisons, so it needs no separate check. The height test counts
    // voxels: 2 m at a cell height of 0.2 gives 10, well above the minimum of 3.
    bool ok = positive(s.cellSize) && positive(s.cellHeight) && positive(s.agentHeight) &&
              std::isfinite(s.agentRadius) && s.agentRadius >= 0 && std::isfinite(s.agentMaxClimb) &&
              s.agentMaxClimb >= 0 && s.agentMaxSlope >= 0 && s.agentMaxSlope < 90 && s.tileSize >= 16 &&
              s.tileSize <= 1024 && std::ceil(s.agentHeight / s.cellHeight) >= 3;
    if (!ok) Debug::LogError("NavMesh: build settings out of range (sizes must be positive, slope below 90, "
                             "tile size 16..1024 voxels, agent height at least 3 voxels)");
    return ok;
}

bool GeometryUsable(const std::vector<Vector3>& vertices, const std::vector<int>& indices) {
    if (indices.empty() || indices.size() % 3 != 0) {
        Debug::LogErrorf("NavMesh: {} indices do not form triangles", indices.size());
        return false;
    }
    // Later steps index the vertices without checking, so each index must be verified here. The
    // negative test comes first because the cast would turn a negative value into a huge one.
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) {
            Debug::LogErrorf("NavMesh: index {} is outside the {} vertices", i, vertices.size());
            return false;
        }
    for (const Vector3& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            Debug::LogError("NavMesh: a vertex is not a finite number");
            return false;
        }
    return true;
}

// Walkable by slope whichever way the triangle is wound: the world's meshes do not agree.
std::vector<unsigned char> TriangleAreas(const std::vector<Vector3>& v, const std::vector<int>& idx, float maxSlope) {
    // Smallest upward part of a unit normal that still counts as walkable: about 0.707 for 45
    // degrees.
    const float minUp = std::cos(maxSlope * Deg2Rad);
    std::vector<unsigned char> areas(idx.size() / 3, RC_NULL_AREA);
    for (size_t t = 0; t < areas.size(); ++t) {
        Vector3 a = v[idx[t * 3]], b = v[idx[t * 3 + 1]], c = v[idx[t * 3 + 2]];
        Vector3 n = Vector3::Cross(b - a, c - a).normalized();
        // A triangle without area has a zero normal and stays unwalkable. Unwalkable triangles are
        // still rasterised later, so they block agents as walls do.
        if (n.sqrMagnitude() > 0 && std::fabs(n.y) >= minUp) areas[t] = RC_WALKABLE_AREA;
    }
    return areas;
}

// Layout shared by the tiles. The bounds in base stay unset here; BuildTile fills them in on its
// own copy.
struct Grid {
    rcConfig base{};
    float worldMin[3]{}, worldMax[3]{};
    int tilesX = 0, tilesZ = 0;
    float tileMetres = 0;
};

Grid MakeGrid(const std::vector<Vector3>& vertices, const NavMeshBuildSettings& s) {
    Grid g;
    rcConfig& c = g.base;
    c.cs = s.cellSize;
    c.ch = s.cellHeight;
    c.walkableSlopeAngle = s.agentMaxSlope;
    // Sizes are rounded against the agent: height and radius up, climb down. A radius of 0.5 at
    // cell size 0.3 becomes 2 voxels, so walls are kept 0.6 m away.
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
    c.maxEdgeLen = static_cast<int>(12.0f / c.cs);
    c.maxSimplificationError = 1.3f;
    // Both areas are in voxel columns: isolated regions below 64 are dropped, and those below 400
    // are merged into neighbours where possible.
    c.minRegionArea = 8 * 8;
    c.mergeRegionArea = 20 * 20;
    c.maxVertsPerPoly = kMaxVertsPerPoly;
    c.tileSize = s.tileSize;
    // Extra voxels around the tile, so that erosion and regions near its edge see the neighbouring
    // geometry. Radius 2 gives a border of 5, and a 128-voxel tile is rasterised 138 wide.
    c.borderSize = c.walkableRadius + 3;
    c.width = c.height = c.tileSize + c.borderSize * 2;
    // Recast takes a sample distance below 0.9 to mean no extra height samples, so small values
    // become 0. Cell size 0.3 gives 1.8, while 0.1 gives 0.
    c.detailSampleDist = c.cs * 6 < 0.9f ? 0 : c.cs * 6;
    c.detailSampleMaxError = c.ch;
    rcCalcBounds(reinterpret_cast<const float*>(vertices.data()), static_cast<int>(vertices.size()), g.worldMin,
                 g.worldMax);
    int cellsX = 0, cellsZ = 0;
    rcCalcGridSize(g.worldMin, g.worldMax, c.cs, &cellsX, &cellsZ);
    // Division rounded up: 300 cells in tiles of 128 give 3 tiles. At least one tile remains even
    // when the world has no extent on this axis.
    g.tilesX = std::max(1, (cellsX + c.tileSize - 1) / c.tileSize);
    g.tilesZ = std::max(1, (cellsZ + c.tileSize - 1) / c.tileSize);
    g.tileMetres = c.tileSize * c.cs;
    return g;
}

// Triangle indices overlapping each tile (with its border), so a tile never scans the world.
std::vector<std::vector<int>> BucketTriangles(const std::vector<Vector3>& v, const std::vector<int>& idx,
                                              const Grid& g) {
    std::vector<std::vector<int>> buckets(static_cast<size_t>(g.tilesX) * g.tilesZ);
    const float border = g.base.borderSize * g.base.cs;
    // The border can push a coordinate outside the grid, and the world's far edge falls exactly on
    // or before the end of the last tile; clamping keeps both in range.
    auto tileOf = [&](float coord, float origin, int count) {
        return std::clamp(static_cast<int>(std::floor((coord - origin) / g.tileMetres)), 0, count - 1);
    };
    for (size_t t = 0; t < idx.size() / 3; ++t) {
        const Vector3& a = v[idx[t * 3]];
        const Vector3& b = v[idx[t * 3 + 1]];
        const Vector3& c = v[idx[t * 3 + 2]];
        // Widening the triangle has the same effect as widening each tile. With 38.4 m tiles and a
        // 1.5 m border, a triangle from 37 to 38 m covers 35.5 to 39.5 and lands in tiles 0 and 1.
        float minX = std::min({a.x, b.x, c.x}) - border, maxX = std::max({a.x, b.x, c.x}) + border;
        float minZ = std::min({a.z, b.z, c.z}) - border, maxZ = std::max({a.z, b.z, c.z}) + border;
        int x0 = tileOf(minX, g.worldMin[0], g.tilesX), x1 = tileOf(maxX, g.worldMin[0], g.tilesX);
        int z0 = tileOf(minZ, g.worldMin[2], g.tilesZ), z1 = tileOf(maxZ, g.worldMin[2], g.tilesZ);
        // Tiles are numbered row by row, z * tilesX + x; the worker in Build undoes this
        // numbering, so change both together.
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) buckets[static_cast<size_t>(z) * g.tilesX + x].push_back(static_cast<int>(t));
    }
    return buckets;
}

// The usual Recast pipeline for one tile; an empty result when nothing in it is walkable.
NavTileData BuildTile(rcContext& ctx, const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                      const std::vector<unsigned char>& triAreas, const std::vector<int>& triangles, const Grid& g,
                      const NavMeshBuildSettings& s, int tx, int tz) {
    if (triangles.empty()) return {};
    rcConfig c = g.base;
    const float border = c.borderSize * c.cs;
    // The tile's square grown by the border on x and z. Vertically it spans the whole world, so
    // the tiles share one height origin.
    c.bmin[0] = g.worldMin[0] + tx * g.tileMetres - border;
    c.bmin[1] = g.worldMin[1];
    c.bmin[2] = g.worldMin[2] + tz * g.tileMetres - border;
    c.bmax[0] = g.worldMin[0] + (tx + 1) * g.tileMetres + border;
    c.bmax[1] = g.worldMax[1];
    c.bmax[2] = g.worldMin[2] + (tz + 1) * g.tileMetres + border;

    // Only the index and area lists are cut down to this tile. The indices still refer to the full
    // vertex array, which is passed whole to the rasteriser.
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    tris.reserve(triangles.size() * 3);
    areas.reserve(triangles.size());
    for (int t : triangles) {
        tris.insert(tris.end(), indices.begin() + t * 3, indices.begin() + t * 3 + 3);
        areas.push_back(triAreas[t]);
    }

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) return {};
    if (!rcRasterizeTriangles(&ctx, reinterpret_cast<const float*>(vertices.data()), static_cast<int>(vertices.size()),
                              tris.data(), areas.data(), static_cast<int>(areas.size()), *solid, c.walkableClimb))
        return {};
    // This pass can make spans walkable again, so it must run before the ledge filter or it would
    // undo that filter's work.
    rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *solid, *chf)) return {};
    // The compact heightfield holds what the later steps need, so the large one is freed early to
    // limit memory while many tiles are built at once.
    solid.reset();
    // Shrinks the floor by the agent radius, so that a path for the agent's centre keeps its body
    // clear of walls.
    if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *chf)) return {};
    // rcBuildRegions grows its regions from these distances, so this has to come first, and after
    // the erosion that changes them.
    if (!rcBuildDistanceField(&ctx, *chf)) return {};
    if (!rcBuildRegions(&ctx, *chf, c.borderSize, c.minRegionArea, c.mergeRegionArea)) return {};

    RecastPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, c.maxSimplificationError, c.maxEdgeLen, *cset)) return {};
    if (cset->nconts == 0) return {};
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, c.maxVertsPerPoly, *pmesh)) return {};
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, c.detailSampleDist, c.detailSampleMaxError, *dmesh))
        return {};
    // Vertex indices are 16 bits wide and 0xffff marks an unused entry, so a tile must stay below
    // that count.
    if (pmesh->npolys == 0 || pmesh->nverts >= 0xffff) return {};
    // Replaces Recast's area id with the one used for queries. Without kWalkFlag the query filter
    // would skip the polygon and the tile would seem empty.
    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) {
            pmesh->areas[i] = kGroundArea;
            pmesh->flags[i] = kWalkFlag;
        }
    }

    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // These three are in metres, unlike the voxel counts in the config.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.tileX = tx;
    // Detour calls the second grid axis y; here it runs along world z.
    p.tileY = tz;
    p.tileLayer = 0;
    // Taken from the polygon mesh and not from the config, whose bounds still include the border.
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = c.cs;
    p.ch = c.ch;
    // Adds a bounding volume tree that speeds up the box searches behind nearest-point lookups.
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return {};
    // Detour allocated the buffer, and the returned object now owns it until it is released to the
    // mesh.
    return NavTileData(data, size);
}

}  // namespace

bool NavMeshBuilder::Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                           const NavMeshBuildSettings& settings, dtNavMeshParams& params,
                           std::vector<NavTileData>& tiles) {
    // Emptied before the checks, so a failed build does not leave tiles from an earlier call.
    tiles.clear();
    if (!SettingsUsable(settings) || !GeometryUsable(vertices, indices)) return false;
    const Grid grid = MakeGrid(vertices, settings);
    if ((grid.worldMax[1] - grid.worldMin[1]) / settings.cellHeight > RC_SPAN_MAX_HEIGHT)
        Debug::LogWarningf("NavMesh: the world is {:.0f} m high, more than {} voxels; its top is flattened",
                           grid.worldMax[1] - grid.worldMin[1], RC_SPAN_MAX_HEIGHT);
    const long long tileSlots = static_cast<long long>(grid.tilesX) * grid.tilesZ;
    // Allows up to 18 bits of grid slots, so 512 x 512 tiles pass and 513 x 512 do not. Checked
    // before the buckets are allocated; the cap at 2^30 keeps the cast and the shift in Bits
    // within range.
    if (Bits(static_cast<unsigned int>(std::min<long long>(tileSlots, 1u << 30))) > kMaxIdBits - 4) {
        Debug::LogErrorf("NavMesh: {}x{} tiles are too many; raise cellSize or tileSize", grid.tilesX, grid.tilesZ);
        return false;
    }

    const std::vector<unsigned char> triAreas = TriangleAreas(vertices, indices, settings.agentMaxSlope);
    const std::vector<std::vector<int>> buckets = BucketTriangles(vertices, indices, grid);
    // One slot per tile lets the threads write without a lock and keeps the tile order independent
    // of their timing.
    std::vector<NavTileData> built(buckets.size());
    std::atomic<int> next{0};
    auto worker = [&] {
        // Each thread has its own context, with Recast's logging and timers turned off.
        rcContext ctx(false);
        // The shared counter hands out each index once, so slow tiles do not hold up the other
        // threads. With 3 tiles per row, index 7 is x = 1, z = 2.
        for (int i = next.fetch_add(1); i < static_cast<int>(buckets.size()); i = next.fetch_add(1))
            built[i] = BuildTile(ctx, vertices, indices, triAreas, buckets[i], grid, settings, i % grid.tilesX,
                                 i / grid.tilesX);
    };
    // hardware_concurrency may return 0 when the count is unknown, so at least one is assumed.
    // There are no more threads than tiles.
    const int threads = static_cast<int>(
        std::min<size_t>(buckets.size(), std::max(1u, std::thread::hardware_concurrency())));
    {
        // The inner scope matters: jthread joins when the pool is destroyed, so the tiles are
        // finished before they are read below. The calling thread works too, which is why the loop
        // starts at 1.
        std::vector<std::jthread> pool;
        for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
        worker();
    }

    int maxPolys = 0;
    for (NavTileData& t : built) {
        if (!t.data()) continue;
        // Tile data begins with its header. The largest polygon count decides how many bits each
        // ref needs for polygons.
        maxPolys = std::max(maxPolys, reinterpret_cast<const dtMeshHeader*>(t.data())->polyCount);
        tiles.push_back(std::move(t));
    }
    if (tiles.empty()) {
        Debug::LogError("NavMesh: nothing in the geometry is walkable for these agent settings");
        return false;
    }
    // Checked again with the real counts. 1000 tiles need 10 bits and 4096 polygons need 12, which
    // just fits; 4097 polygons would need 13 and are refused.
    if (Bits(static_cast<unsigned int>(tiles.size())) + Bits(static_cast<unsigned int>(maxPolys)) > kMaxIdBits) {
        Debug::LogErrorf("NavMesh: {} tiles with up to {} polygons do not fit 32-bit polygon refs; raise cellSize "
                         "or lower tileSize", tiles.size(), maxPolys);
        tiles.clear();
        return false;
    }
    params = {};
    // Must be the same origin and tile size that BuildTile used, because Detour works out from
    // them which tile a position falls in.
    rcVcopy(params.orig, grid.worldMin);
    params.tileWidth = grid.tileMetres;
    params.tileHeight = grid.tileMetres;
    // Counts the kept tiles and not the grid slots, so empty parts of the world use up no ref
    // bits.
    params.maxTiles = static_cast<int>(tiles.size());
    params.maxPolys = maxPolys;
    return true;
}

}  // namespace isles
