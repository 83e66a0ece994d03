/*
 * Turns a navmesh into one byte string and back. Writer appends raw values and Reader takes them
 * off in the same order, so Write and Read have to change together, along with the version. Read
 * compares the checksum before it parses anything, then range-checks the mesh parameters and
 * passes each tile through TileIsSound. Tiles that pass are copied into Detour's allocator and
 * handed to Impl::Init as the last step.
 */
#include "engine/nav/NavMeshFormat.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace isles {
namespace {

constexpr char kMagic[4] = {'I', 'N', 'A', 'V'};

class Writer {
public:
    // Copies the value's memory as it is, so the bytes carry the byte order and type sizes of the
    // machine that wrote them.
    template <typename T>
    void Put(const T& v) { bytes.append(reinterpret_cast<const char*>(&v), sizeof(T)); }
    void PutBytes(const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); }
    std::string bytes;
};

class Reader {
public:
    explicit Reader(std::string_view b) : bytes_(b) {}
    template <typename T>
    bool Get(T& v) {
        // Subtracting is free of wraparound because pos_ never passes the end. On failure neither
        // v nor the position changes.
        if (bytes_.size() - pos_ < sizeof(T)) return false;
        std::memcpy(&v, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    // Returns a pointer into the viewed bytes, not a copy, so it is good only while the caller's
    // buffer lives. Null means fewer than n bytes are left.
    const char* Take(size_t n) {
        if (bytes_.size() - pos_ < n) return nullptr;
        const char* p = bytes_.data() + pos_;
        pos_ += n;
        return p;
    }
    bool AtEnd() const { return pos_ == bytes_.size(); }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

// Goes field by field in the order GetSettings reads; a new setting belongs in both and needs a
// new kVersion.
void PutSettings(Writer& w, const NavMeshBuildSettings& s) {
    w.Put(s.cellSize);
    w.Put(s.cellHeight);
    w.Put(s.agentRadius);
    w.Put(s.agentHeight);
    w.Put(s.agentMaxClimb);
    w.Put(s.agentMaxSlope);
    w.Put(s.tileSize);
}

bool GetSettings(Reader& r, NavMeshBuildSettings& s) {
    return r.Get(s.cellSize) && r.Get(s.cellHeight) && r.Get(s.agentRadius) && r.Get(s.agentHeight) &&
           r.Get(s.agentMaxClimb) && r.Get(s.agentMaxSlope) && r.Get(s.tileSize);
}

// Rounds up to a multiple of four: 5 becomes 8, 8 stays 8.
size_t Align4(size_t n) { return (n + 3) & ~size_t(3); }

// Detour's 32-bit polygon refs leave 22 bits for the tile and polygon indices.
int Bits(int n) {
    // Finds the smallest width that can number n items: 1 needs 0 bits, 5 needs 3, 1024 needs 10.
    // Stopping at 31 keeps the shift inside a signed int.
    int bits = 0;
    while (bits < 31 && (1 << bits) < n) ++bits;
    return bits;
}

}  // namespace

// Passing one call's result as the next call's seed hashes several buffers as if they were joined;
// an empty buffer returns the seed unchanged.
uint64_t NavMeshFormat::Hash(const void* data, size_t size, uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h = seed;
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string NavMeshFormat::Write(const NavMesh::Impl& m) {
    Writer w;
    w.PutBytes(kMagic, sizeof kMagic);
    w.Put(kVersion);
    w.Put(m.hash);
    PutSettings(w, m.settings);
    const dtNavMeshParams* p = m.mesh->getParams();
    w.PutBytes(p->orig, sizeof p->orig);
    w.Put(p->tileWidth);
    w.Put(p->tileHeight);
    w.Put(p->maxTiles);
    w.Put(p->maxPolys);
    const dtNavMesh& mesh = *m.mesh;
    std::vector<const dtMeshTile*> tiles;
    // Unused tile slots have no header and are skipped. Collecting the tiles first gives the count
    // that has to precede their data.
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh.getTile(i); t && t->header && t->dataSize > 0) tiles.push_back(t);
    w.Put(static_cast<uint32_t>(tiles.size()));
    for (const dtMeshTile* t : tiles) {
        w.Put(static_cast<uint32_t>(t->dataSize));
        w.PutBytes(t->data, static_cast<size_t>(t->dataSize));
    }
    // The hash is computed before Put appends it, so it covers everything but itself.
    w.Put(Hash(w.bytes.data(), w.bytes.size()));
    // A member of a local is not moved on return by default; the explicit move avoids copying the
    // whole buffer.
    return std::move(w.bytes);
}

// The hash and settings are stored in out before the later checks run, so after a false return out
// may be partly filled and should be discarded.
bool NavMeshFormat::Read(std::string_view bytes, NavMesh::Impl& out, std::string& error) {
    uint64_t stored = 0;
    // The length test comes first: with at least 12 bytes, the magic can be compared and the
    // checksum's size subtracted without wrapping.
    if (bytes.size() < sizeof kMagic + sizeof stored || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not navmesh data";
        return false;
    }
    std::string_view body = bytes.substr(0, bytes.size() - sizeof stored);
    std::memcpy(&stored, bytes.data() + body.size(), sizeof stored);
    if (Hash(body.data(), body.size()) != stored) {
        error = "checksum mismatch";
        return false;
    }
    Reader r(body.substr(sizeof kMagic));
    uint32_t version = 0, tileCount = 0;
    dtNavMeshParams params{};
    if (!r.Get(version) || version != kVersion) {
        error = "unknown format version";
        return false;
    }
    if (!r.Get(out.hash) || !GetSettings(r, out.settings) || !r.Get(params.orig) || !r.Get(params.tileWidth) ||
        !r.Get(params.tileHeight) || !r.Get(params.maxTiles) || !r.Get(params.maxPolys) || !r.Get(tileCount)) {
        error = "truncated header";
        return false;
    }
    // The negated comparisons also reject NaN, which fails every ordering test. For the index
    // budget, 1024 tiles and 4096 polygons use 10 + 12 = 22 bits and pass, while 1025 tiles need
    // 11 bits and fail.
    if (!(params.tileWidth > 0) || !(params.tileHeight > 0) || !std::isfinite(params.tileWidth) ||
        !std::isfinite(params.tileHeight) || params.maxTiles <= 0 || params.maxPolys <= 0 ||
        Bits(params.maxTiles) + Bits(params.maxPolys) > 22 || tileCount > static_cast<uint32_t>(params.maxTiles)) {
        error = "bad mesh parameters";
        return false;
    }
    std::vector<NavTileData> tiles;
    for (uint32_t i = 0; i < tileCount; ++i) {
        uint32_t size = 0;
        const char* src = r.Get(size) ? r.Take(size) : nullptr;
        if (!src || !TileIsSound(reinterpret_cast<const unsigned char*>(src), static_cast<int>(size), params.maxPolys)) {
            error = "damaged tile";
            return false;
        }
        // NavTileData frees with dtFree, so the copy has to come from dtAlloc. On an early return
        // the vector's destructor releases the tiles copied so far.
        auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        if (!data) {
            error = "out of memory";
            return false;
        }
        std::memcpy(data, src, size);
        tiles.emplace_back(data, static_cast<int>(size));
    }
    if (!r.AtEnd()) {
        error = "trailing bytes";
        return false;
    }
    if (!out.Init(params, tiles)) {
        error = "Detour refused the tiles";
        return false;
    }
    return true;
}

// The order matters: counts are checked before sizes are computed from them, the total before
// pointers are formed, and the pointers before indices are read.
bool NavMeshFormat::TileIsSound(const unsigned char* data, int size, int maxPolys) {
    if (size < static_cast<int>(sizeof(dtMeshHeader))) return false;
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    if (h.polyCount <= 0 || h.polyCount > maxPolys || h.vertCount < 0 || h.maxLinkCount <= 0 ||
        h.detailMeshCount < 0 || h.detailVertCount < 0 || h.detailTriCount < 0 || h.bvNodeCount < 0 ||
        h.offMeshConCount < 0 || h.offMeshBase < 0 || h.offMeshBase > h.polyCount)
        return false;
    // The same layout Detour's addTile carves out of the data.
    const size_t headerSize = Align4(sizeof(dtMeshHeader));
    // Counts are known to be non-negative here, and widening them before multiplying avoids int
    // overflow.
    const size_t vertsSize = Align4(sizeof(float) * 3 * size_t(h.vertCount));
    const size_t polysSize = Align4(sizeof(dtPoly) * size_t(h.polyCount));
    const size_t linksSize = Align4(sizeof(dtLink) * size_t(h.maxLinkCount));
    const size_t detailMeshesSize = Align4(sizeof(dtPolyDetail) * size_t(h.detailMeshCount));
    const size_t detailVertsSize = Align4(sizeof(float) * 3 * size_t(h.detailVertCount));
    const size_t detailTrisSize = Align4(4 * size_t(h.detailTriCount));
    const size_t bvSize = Align4(sizeof(dtBVNode) * size_t(h.bvNodeCount));
    const size_t offMeshSize = Align4(sizeof(dtOffMeshConnection) * size_t(h.offMeshConCount));
    const size_t total = headerSize + vertsSize + polysSize + linksSize + detailMeshesSize + detailVertsSize +
                         detailTrisSize + bvSize + offMeshSize;
    if (total > static_cast<size_t>(size)) return false;

    // Each step moves d past the sections before the next one wanted, so these lines depend on
    // their order. Links and detail vertices are stepped over, as only their room is checked.
    const unsigned char* d = data + headerSize;
    const auto* polys = reinterpret_cast<const dtPoly*>(d += vertsSize);
    const auto* details = reinterpret_cast<const dtPolyDetail*>(d += polysSize + linksSize);
    const unsigned char* tris = (d += detailMeshesSize + detailVertsSize);
    const auto* bv = reinterpret_cast<const dtBVNode*>(d += detailTrisSize);
    const auto* cons = reinterpret_cast<const dtOffMeshConnection*>(d += bvSize);

    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& p = polys[i];
        if (p.vertCount > DT_VERTS_PER_POLYGON) return false;
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.verts[j] >= h.vertCount) return false;
            // Zero means no neighbour, and DT_EXT_LINK marks an edge facing another tile. Other
            // values are polygon indices plus one: with 10 polygons, 10 passes as index 9 and 11
            // fails.
            if (p.neis[j] != 0 && !(p.neis[j] & DT_EXT_LINK) && p.neis[j] - 1 >= h.polyCount) return false;
        }
        // Off-mesh connections have no detail mesh, so the checks below would wrongly reject them.
        if (p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
        if (p.vertCount < 3 || i >= h.detailMeshCount) return false;
        const dtPolyDetail& pd = details[i];
        if (size_t(pd.vertBase) + pd.vertCount > size_t(h.detailVertCount) ||
            size_t(pd.triBase) + pd.triCount > size_t(h.detailTriCount))
            return false;
        // A triangle takes four bytes, the first three being corners. Corners number the polygon's
        // own vertices first, then its extra detail ones: 4 plus 2 allows 0 to 5.
        for (int t = 0; t < pd.triCount; ++t)
            for (int k = 0; k < 3; ++k)
                if (tris[(pd.triBase + t) * 4 + k] >= p.vertCount + pd.vertCount) return false;
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        // A non-negative value is a leaf's polygon index. A negative one says how many nodes to
        // skip: node 3 with -4 leads to 7, which may equal the node count, as that ends the walk.
        if (bv[i].i >= 0 ? bv[i].i >= h.polyCount : i + static_cast<long long>(-bv[i].i) > h.bvNodeCount) return false;
    }
    for (int i = 0; i < h.offMeshConCount; ++i)
        if (cons[i].poly >= h.polyCount) return false;
    return true;
}

}  // namespace isles
