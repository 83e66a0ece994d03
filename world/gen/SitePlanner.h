#pragma once
/// The special sites outside the town: the harbour with its piers, the airfield with runway,
/// hangars, helipad and fence, the volcano's lava zone, bomb targets and the ramps and jumps.
#include "world/gen/GenContext.h"

namespace isles {

class SitePlanner {
public:
    static void Plan(GenContext& ctx);

private:
    static void PlanHarbour(GenContext& ctx);
    static void PlanAirfield(GenContext& ctx);
    static void PlanVolcano(GenContext& ctx);
    static void PlanRamps(GenContext& ctx);
};

}  // namespace isles
