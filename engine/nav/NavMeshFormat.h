#pragma once
/// The navmesh byte format: a header with the build settings and Detour parameters, each tile's
/// Detour data, and a checksum; reading checks every count and index before Detour sees a tile.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/nav/NavMeshImpl.h"

namespace isles {

class NavMeshFormat {
public:
    /// Bumped whenever the layout changes; part of the cache key so old caches are rebuilt.
    static constexpr uint32_t kVersion = 1;
    /// FNV-1a over bytes, continuing from seed.
    static uint64_t Hash(const void* data, size_t size, uint64_t seed = 0xcbf29ce484222325ull);
    /// Serialises a built navmesh.
    static std::string Write(const NavMesh::Impl& mesh);
    /// Fills out from bytes; false with the reason in `error` when anything is off.
    static bool Read(std::string_view bytes, NavMesh::Impl& out, std::string& error);
    /// True when a tile's counts and indices stay inside its data, so Detour can use it safely.
    static bool TileIsSound(const unsigned char* data, int size, int maxPolys);
};

}  // namespace isles
