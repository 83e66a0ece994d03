#pragma once
/// Things along the roads: coin groups, boost pickups, safe spots, the roadside repair shops,
/// and the card sets hidden round the islands for the card-hunt vehicles.
#include "world/gen/GenContext.h"

namespace isles {

class PickupPlanner {
public:
    static void Plan(GenContext& ctx);

private:
    static void PlanRoadCoins(GenContext& ctx);
    static void PlanSafeSpots(GenContext& ctx);
    static void PlanRoadsideShops(GenContext& ctx);
    static void PlanCards(GenContext& ctx);
};

}  // namespace isles
