#pragma once
/// Shapes the height grid: raises the islands, levels the town and the runway, lays the roads
/// into the ground and gives every sample its surface class.
#include "world/gen/GenContext.h"

namespace isles {

class TerrainShaper {
public:
    /// Every sample from the island shapes; open sea where none reaches.
    static void RaiseIslands(GenContext& ctx);
    /// Levels a rectangle to a height, easing back into the ground over `blend` metres.
    static void Level(GenContext& ctx, const Rect& rect, float height, float blend);
    /// Sets the ground along a road segment to the road's height, easing out at the sides.
    static void Carve(GenContext& ctx, Vector3 a, Vector3 b, float halfWidth);
    /// Surface classes from height and slope, and lava inside the lava zone.
    static void Classify(GenContext& ctx);
};

}  // namespace isles
