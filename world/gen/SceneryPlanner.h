#pragma once
/// Trees, bushes and rocks on free ground, grouped into tiles that the object-distance setting
/// switches; each island's spawn spots and the navmesh areas round them; and the far extras
/// (coins, props, scenery) of the larger size factors.
#include "world/gen/GenContext.h"

namespace isles {

class SceneryPlanner {
public:
    /// Edge of the square tiles scenery is grouped by.
    static constexpr float kGroupTile = 400.f;

    static void Plan(GenContext& ctx);
    static void PlanSpawnSpots(GenContext& ctx);
    static void PlanExtras(GenContext& ctx);

private:
    static void Scatter(GenContext& ctx, int count, float minDistFromStart);
};

}  // namespace isles
