/*
 * Turns geometry and build settings into a navmesh, preferring a file from an earlier run to a new
 * build. The hash of the inputs picks the file name and is compared again with the hash inside the
 * loaded mesh, so a readable file made from other inputs is not used. On a miss the mesh is built,
 * timed and written back, and the caller gets it whether or not the write worked.
 */
#include "engine/nav/NavMeshCache.h"

#include <fmt/format.h>

#include <chrono>
#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/nav/NavMeshImpl.h"
#include "engine/platform/FileIO.h"

namespace isles {

namespace fs = std::filesystem;

// The hash is zero-padded to 16 hex digits, so 0xabc gives navmesh-0000000000000abc.bin.
std::string NavMeshCache::FilePath(const std::string& folder, uint64_t hash) {
    return (fs::path(folder) / fmt::format("navmesh-{:016x}.bin", hash)).string();
}

std::shared_ptr<NavMesh> NavMeshCache::LoadOrBuild(const std::vector<Vector3>& vertices,
                                                    const std::vector<int>& indices,
                                                    const NavMeshBuildSettings& settings, const std::string& folder) {
    const uint64_t hash = NavMesh::ComputeHash(vertices, indices, settings);
    const std::string path = FilePath(folder, hash);
    if (auto bytes = FileIO::ReadFile(path)) {
        std::shared_ptr<NavMesh> cached = NavMesh::FromBytes(*bytes);
        if (cached && cached->hash() == hash) {
            cached->impl().fromCache = true;
            Debug::Logf("NavMesh: loaded {} tiles from cache {}", cached->tileCount(), path);
            return cached;
        }
        Debug::LogWarningf("NavMesh: cache {} is unusable, rebuilding", path);
    }
    const auto start = std::chrono::steady_clock::now();
    std::shared_ptr<NavMesh> built = NavMesh::Build(vertices, indices, settings);
    if (!built) return nullptr;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::error_code ec;
    // The error_code overload reports failure without throwing; ec goes unread because the write
    // below decides which message is logged.
    fs::create_directories(fs::path(folder), ec);
    if (FileIO::WriteFileAtomically(path, built->ToBytes()))
        Debug::Logf("NavMesh: built {} tiles in {:.2f} s, cached to {}", built->tileCount(), seconds, path);
    else
        Debug::LogWarningf("NavMesh: built {} tiles in {:.2f} s but cannot write cache {}", built->tileCount(), seconds,
                           path);
    return built;
}

}  // namespace isles
