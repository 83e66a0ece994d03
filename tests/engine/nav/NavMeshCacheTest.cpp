/*
 * Checks that a navmesh survives being turned into bytes and back, and that the disk cache, whose
 * file is found by a hash of geometry and settings, is reused, rebuilt or done without as the case
 * needs. The byte tests alter a serialised navmesh in memory and expect a logged refusal. The
 * cache tests run LoadOrBuild on a temporary folder that goes away with its TempFolder. Corners
 * reduces a navmesh to its route from one side of the wall to the other, so two meshes can be
 * compared by how they behave.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "NavTestGeometry.h"
#include "engine/core/Debug.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshFormat.h"

namespace isles {
namespace {

namespace fs = std::filesystem;
using testing::Build;
using testing::FloorWithWall;
using testing::TriMesh;

std::vector<Vector3> Corners(const NavMesh& nav) {
    NavMeshPath path;
    nav.FindPath({0, 0, -10}, {0, 0, 10}, path);
    return path.corners;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Rewrites the trailing checksum so only the deeper checks can catch a change.
void Reseal(std::string& bytes) {
    // The last 8 bytes hold the sum of everything before them, so bytes must be at least 8 long or
    // the subtraction wraps round.
    const uint64_t sum = NavMeshFormat::Hash(bytes.data(), bytes.size() - 8);
    std::memcpy(bytes.data() + bytes.size() - 8, &sum, 8);
}

class TempFolder {
public:
    TempFolder() {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/isles-nav-test-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

TEST(NavMeshBytes, RoundTripKeepsPathsAndHash) {
    auto nav = Build(FloorWithWall());
    ASSERT_TRUE(nav);
    auto loaded = NavMesh::FromBytes(nav->ToBytes());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->hash(), nav->hash());
    EXPECT_EQ(loaded->tileCount(), nav->tileCount());
    EXPECT_EQ(loaded->settings().agentRadius, nav->settings().agentRadius);
    EXPECT_EQ(Corners(*loaded), Corners(*nav));
    EXPECT_EQ(loaded->ToBytes(), nav->ToBytes());
}

TEST(NavMeshBytes, DamagedDataIsRefusedWithoutCrashing) {
    auto nav = Build(FloorWithWall());
    ASSERT_TRUE(nav);
    const std::string good = nav->ToBytes();
    // Offset of the first tile's Detour data: it starts with the Detour magic.
    const char magic[4] = {'V', 'A', 'N', 'D'};
    // The view gets its length explicitly because the array has no terminating zero.
    const size_t tile = std::string_view(good).find(std::string_view(magic, 4));
    ASSERT_NE(tile, std::string::npos);

    std::vector<std::pair<const char*, std::string>> cases;
    cases.push_back({"empty", ""});
    cases.push_back({"truncated", good.substr(0, good.size() / 2)});
    cases.push_back({"one byte more", good + "x"});
    std::string flipped = good;
    // Flips one bit and keeps the length, so a size check alone cannot notice it.
    flipped[good.size() / 2] ^= 0x40;
    cases.push_back({"flipped byte", flipped});
    std::string foreign = good;
    foreign[0] = 'X';
    cases.push_back({"foreign magic", foreign});
    // Checksums match below: the tile checks must catch these before Detour reads them.
    std::string badVertex = good;
    {
        // Copied out rather than cast in place, since the tile's offset in the string need not be
        // aligned for the struct.
        dtMeshHeader h;
        std::memcpy(&h, good.data() + tile, sizeof h);
        // A Detour tile holds its header, rounded up to 4 bytes, then three floats per vertex,
        // then the polygons. The rounding turns 101 into 104 and leaves 100 as it is.
        const size_t polys = tile + ((sizeof(dtMeshHeader) + 3) & ~3u) + sizeof(float) * 3 * h.vertCount;
        const unsigned short huge = 0xfff0;
        // Overwrites the first vertex index of the first polygon with 65520, far more than the
        // vertices of so small a tile.
        std::memcpy(badVertex.data() + polys + offsetof(dtPoly, verts), &huge, sizeof huge);
        Reseal(badVertex);
    }
    cases.push_back({"polygon vertex out of range", badVertex});
    std::string badCount = good;
    {
        // Claims 1048576 polygons, which would place the later arrays far beyond the end of the
        // bytes.
        const int polyCount = 1 << 20;
        std::memcpy(badCount.data() + tile + offsetof(dtMeshHeader, polyCount), &polyCount, sizeof polyCount);
        Reseal(badCount);
    }
    cases.push_back({"polygon count past the data", badCount});
    for (auto& [what, bytes] : cases) {
        // A fresh capture for each case, so a message from an earlier case cannot satisfy this
        // one.
        ScopedLogCapture log;
        EXPECT_FALSE(NavMesh::FromBytes(bytes)) << what;
        EXPECT_TRUE(log.Contains("cannot read navmesh data")) << what;
    }
}

TEST(NavMeshCache, ReusesTheCacheUntilGeometryOrSettingsChange) {
    TempFolder dir;
    const TriMesh world = FloorWithWall();
    ScopedLogCapture log;
    auto first = NavMeshCache::LoadOrBuild(world.vertices, world.indices, {}, dir.path());
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->loadedFromCache());
    const std::string file = NavMeshCache::FilePath(dir.path(), first->hash());
    EXPECT_TRUE(fs::exists(file));
    // With a start position of 0, rfind can only match at the very front, which makes this a
    // prefix test.
    EXPECT_EQ(fs::path(file).filename().string().rfind("navmesh-", 0), 0u);
    EXPECT_TRUE(log.Contains("cached to"));

    auto second = NavMeshCache::LoadOrBuild(world.vertices, world.indices, {}, dir.path());
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->loadedFromCache());
    EXPECT_TRUE(log.Contains("loaded 4 tiles from cache"));
    EXPECT_EQ(Corners(*second), Corners(*first));

    // The wall now runs from -13 to 17, so the shorter way round is at its left end and the
    // corners must differ.
    const TriMesh moved = FloorWithWall(2);
    auto rebuilt = NavMeshCache::LoadOrBuild(moved.vertices, moved.indices, {}, dir.path());
    ASSERT_TRUE(rebuilt);
    EXPECT_FALSE(rebuilt->loadedFromCache());
    EXPECT_NE(rebuilt->hash(), first->hash());
    EXPECT_NE(Corners(*rebuilt), Corners(*first));

    NavMeshBuildSettings wider;
    wider.agentRadius = 1;
    auto widerMesh = NavMeshCache::LoadOrBuild(world.vertices, world.indices, wider, dir.path());
    ASSERT_TRUE(widerMesh);
    EXPECT_FALSE(widerMesh->loadedFromCache());
    // One file each for the first world, the moved wall and the wider agent. The second call added
    // none, and the older files stay beside the new ones.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
}

TEST(NavMeshCache, DamagedCacheFileIsRebuilt) {
    const TriMesh world = FloorWithWall();
    // The hash comes from the input alone, so the damaged file can be put exactly where
    // LoadOrBuild will look for it.
    const uint64_t hash = NavMesh::ComputeHash(world.vertices, world.indices, {});
    auto other = Build(FloorWithWall(3));
    ASSERT_TRUE(other);
    const std::string good = Build(world)->ToBytes();
    const std::pair<const char*, std::string> damage[] = {
        {"empty file", ""},
        {"garbage", std::string(4000, '\x5a')},
        {"cut short", good.substr(0, good.size() - 100)},
        {"another world's navmesh", other->ToBytes()},
    };
    for (auto& [what, bytes] : damage) {
        TempFolder dir;
        const std::string file = NavMeshCache::FilePath(dir.path(), hash);
        WriteFile(file, bytes);
        ScopedLogCapture log;
        auto nav = NavMeshCache::LoadOrBuild(world.vertices, world.indices, {}, dir.path());
        ASSERT_TRUE(nav) << what;
        EXPECT_FALSE(nav->loadedFromCache()) << what;
        EXPECT_TRUE(log.Contains("is unusable, rebuilding")) << what;
        EXPECT_EQ(ReadFile(file), nav->ToBytes()) << what << ": the file is replaced by the rebuilt navmesh";
        // A second call has to accept the replaced file, which shows that the rebuild repaired the
        // cache and not just the result in memory.
        EXPECT_TRUE(NavMeshCache::LoadOrBuild(world.vertices, world.indices, {}, dir.path())->loadedFromCache())
            << what;
    }
}

TEST(NavMeshCache, UnwritableFolderStillGivesANavmesh) {
    TempFolder dir;
    // A regular file stands where the parent folder should be, so creating the cache folder fails
    // even for root, whom permission bits would not stop.
    const std::string blocker = dir.path() + "/file";
    WriteFile(blocker, "not a folder");
    const TriMesh world = FloorWithWall();
    ScopedLogCapture log;
    auto nav = NavMeshCache::LoadOrBuild(world.vertices, world.indices, {}, blocker + "/cache");
    ASSERT_TRUE(nav);
    EXPECT_TRUE(log.Contains("cannot write cache"));
}

}  // namespace
}  // namespace isles
