#pragma once
/// Fills the town's blocks: buildings on lots, the showroom, the town garage, a police
/// station, a car park at the start, a park, the helipad, street lamps and rooftop coins.
#include "world/gen/GenContext.h"

namespace isles {

class TownPlanner {
public:
    static void Plan(GenContext& ctx);

private:
    static void PlanLots(GenContext& ctx);
    static void PlanLamps(GenContext& ctx);
    static void PlanRoofCoins(GenContext& ctx);
};

}  // namespace isles
