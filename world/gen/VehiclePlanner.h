#pragma once
/// Parks the road vehicles round the start and along the roads, the helicopters on their pads,
/// sets the player's start and the default start spots of the last car, boat and helicopter,
/// and (for the larger size factors) spreads extra vehicles far from the start.
#include "world/gen/GenContext.h"

namespace isles {

class VehiclePlanner {
public:
    static void Plan(GenContext& ctx);
    /// Spreads (sizeFactor - 1) times the base vehicles over land far from the start.
    static void PlanExtras(GenContext& ctx);
};

}  // namespace isles
