#pragma once
/// Builds the whole world layout from a seed and a size factor. The same inputs give the same
/// layout; the size factor (1 for the game, 4 and 16 for the scaling benchmark) multiplies the
/// object counts with extras placed far from the start.
#include <cstdint>

#include "world/gen/WorldLayout.h"

namespace isles {

class WorldGenerator {
public:
    /// The seed of the game's world.
    static constexpr uint32_t kGameSeed = 20240611;

    static WorldLayout Generate(uint32_t seed, int sizeFactor = 1);
};

}  // namespace isles
