/*
 * Wraps a Detour mesh and its query object behind point and path lookups. A navmesh comes either
 * from triangles, through the builder and Init, or from saved bytes, through the format reader,
 * and both routes give null on failure. Lookups first snap a world position to a polygon and carry
 * on only if one was found. The static lookups forward to the navmesh of the current navigation
 * system.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshFormat.h"
#include "engine/nav/NavigationSystem.h"

namespace isles {
namespace {

// Search nodes per query: enough for a path across the whole island world.
constexpr int kMaxSearchNodes = 65535;
// Box half size cap so an infinite search distance stays a valid tile range.
constexpr float kMaxSearchExtent = 10000.0f;

// Detour reads a point as three consecutive floats, so this relies on x, y and z lying next to
// each other in Vector3.
const float* F(const Vector3& v) { return &v.x; }
Vector3 V(const float* f) { return {f[0], f[1], f[2]}; }

}  // namespace

// Frees the buffer held so far before taking over the other one. The source is left empty, so that
// its destructor cannot free the same memory again.
NavTileData& NavTileData::operator=(NavTileData&& o) noexcept {
    if (this != &o) {
        dtFree(data_);
        data_ = o.data_;
        size_ = o.size_;
        o.data_ = nullptr;
        o.size_ = 0;
    }
    return *this;
}

// Gives up ownership without freeing; whoever takes the pointer must see that dtFree is called on
// it.
unsigned char* NavTileData::Release() {
    unsigned char* d = data_;
    data_ = nullptr;
    size_ = 0;
    return d;
}

bool NavMesh::Impl::Init(const dtNavMeshParams& params, std::vector<NavTileData>& tiles) {
    mesh.reset(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) return false;
    for (NavTileData& t : tiles) {
        // With DT_TILE_FREE_DATA the mesh frees the buffer itself once addTile succeeds, hence the
        // Release afterwards. On failure the tile object still owns its buffer.
        if (dtStatusFailed(mesh->addTile(t.data(), t.size(), DT_TILE_FREE_DATA, 0, nullptr))) return false;
        t.Release();
    }
    tiles.clear();
    query.reset(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kMaxSearchNodes))) return false;
    // Polygons need kWalkFlag to be considered by a query; the builder sets that flag on walkable
    // polygons.
    filter.setIncludeFlags(kWalkFlag);
    filter.setExcludeFlags(0);
    return true;
}

// Half sizes of the search box, which grow with the agent but keep a minimum. Radius 0.5 and
// height 2 give 2 m to each side and 4 m up and down.
void NavMesh::Impl::SnapExtents(float* e) const {
    e[0] = e[2] = std::max(1.0f, settings.agentRadius * 4);
    e[1] = std::max(2.0f, settings.agentHeight * 2);
}

// Returns 0 for a non-finite position or when no polygon lies in the snap box. Check the result
// before reading nearestOut, which is not filled in then.
dtPolyRef NavMesh::Impl::Nearest(Vector3 position, float* nearestOut) const {
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return 0;
    float ext[3];
    SnapExtents(ext);
    dtPolyRef ref = 0;
    if (dtStatusFailed(query->findNearestPoly(F(position), ext, &filter, &ref, nearestOut))) return 0;
    return ref;
}

// Starts at the second corner, so a path with no corners or a single one has length 0.
float NavMeshPath::Length() const {
    float sum = 0;
    for (size_t i = 1; i < corners.size(); ++i) sum += Vector3::Distance(corners[i - 1], corners[i]);
    return sum;
}

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

std::shared_ptr<NavMesh> NavMesh::Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                                        const NavMeshBuildSettings& settings) {
    dtNavMeshParams params{};
    std::vector<NavTileData> tiles;
    if (!NavMeshBuilder::Build(vertices, indices, settings, params, tiles)) return nullptr;
    std::shared_ptr<NavMesh> nav(new NavMesh());
    nav->impl_->settings = settings;
    nav->impl_->hash = ComputeHash(vertices, indices, settings);
    if (!nav->impl_->Init(params, tiles)) {
        Debug::LogError("NavMesh: Detour refused the built tiles");
        return nullptr;
    }
    return nav;
}

std::shared_ptr<NavMesh> NavMesh::FromBytes(std::string_view bytes) {
    std::shared_ptr<NavMesh> nav(new NavMesh());
    std::string error;
    if (!NavMeshFormat::Read(bytes, *nav->impl_, error)) {
        Debug::LogWarningf("NavMesh: cannot read navmesh data ({})", error);
        return nullptr;
    }
    return nav;
}

std::string NavMesh::ToBytes() const { return NavMeshFormat::Write(*impl_); }

uint64_t NavMesh::ComputeHash(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                              const NavMeshBuildSettings& s) {
    // Including both format versions changes the key when either layout changes, so data cached
    // under the old key no longer matches.
    const uint32_t versions[2] = {NavMeshFormat::kVersion, static_cast<uint32_t>(DT_NAVMESH_VERSION)};
    const float values[6] = {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope};
    // The counts fix where the vertices end and the indices begin in the hashed data. Each call
    // continues from the previous hash, so the order of these steps is part of the key.
    const uint64_t counts[2] = {vertices.size(), indices.size()};
    uint64_t h = NavMeshFormat::Hash(versions, sizeof versions);
    h = NavMeshFormat::Hash(values, sizeof values, h);
    h = NavMeshFormat::Hash(&s.tileSize, sizeof s.tileSize, h);
    h = NavMeshFormat::Hash(counts, sizeof counts, h);
    h = NavMeshFormat::Hash(vertices.data(), vertices.size() * sizeof(Vector3), h);
    return NavMeshFormat::Hash(indices.data(), indices.size() * sizeof(int), h);
}

uint64_t NavMesh::hash() const { return impl_->hash; }
bool NavMesh::loadedFromCache() const { return impl_->fromCache; }
const NavMeshBuildSettings& NavMesh::settings() const { return impl_->settings; }

int NavMesh::tileCount() const {
    const dtNavMesh& mesh = *impl_->mesh;
    int n = 0;
    // The mesh has a fixed number of tile slots; an unused slot has no header.
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh.getTile(i); t && t->header) ++n;
    return n;
}

bool NavMesh::FindClosestPoint(Vector3 position, float maxDistance, NavMeshHit& hit) const {
    hit = {};
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (!(maxDistance > 0) || !std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        return false;
    const float e = std::min(maxDistance, kMaxSearchExtent);
    const float ext[3] = {e, e, e};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(impl_->query->findNearestPoly(F(position), ext, &impl_->filter, &ref, nearest)) || !ref)
        return false;
    const float d = Vector3::Distance(V(nearest), position);
    // The search volume is a box, whose corners lie beyond maxDistance. With a limit of 1, a point
    // 0.9 away on both x and z is inside the box but about 1.27 away, so it is refused.
    if (d > maxDistance) return false;
    hit = {V(nearest), d, true};
    return true;
}

bool NavMesh::FindPath(Vector3 source, Vector3 target, NavMeshPath& path) const {
    path = {};
    float start[3], end[3];
    const dtPolyRef startRef = impl_->Nearest(source, start);
    const dtPolyRef endRef = impl_->Nearest(target, end);
    if (!startRef || !endRef) return false;
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    dtNavMeshQuery& q = *impl_->query;
    const dtStatus status = q.findPath(startRef, endRef, start, end, &impl_->filter, polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    // Detour also reports success when it stops short of the target, so the last polygon is
    // compared with the wanted one.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
    // Moves the end onto the last polygon reached; otherwise the corners would be pulled towards a
    // point outside the polygon chain.
    if (partial) q.closestPointOnPoly(polys[count - 1], end, end, nullptr);
    std::vector<float> corners((kMaxPathPolys + 2) * 3);
    int cornerCount = 0;
    q.findStraightPath(start, end, polys.data(), count, corners.data(), nullptr, nullptr, &cornerCount,
                       kMaxPathPolys + 2);
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back(V(&corners[i * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMesh::SamplePosition(Vector3 position, float maxDistance, NavMeshHit& hit) {
    // Clearing first means that a missing system or navmesh leaves no old result in the output.
    hit = {};
    NavigationSystem* nav = NavigationSystem::Current();
    return nav && nav->navMesh() && nav->navMesh()->FindClosestPoint(position, maxDistance, hit);
}

bool NavMesh::CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path) {
    path = {};
    NavigationSystem* nav = NavigationSystem::Current();
    return nav && nav->navMesh() && nav->navMesh()->FindPath(source, target, path);
}

}  // namespace isles
