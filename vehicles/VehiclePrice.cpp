#include "vehicles/VehiclePrice.h"

#include "common/NotBuiltYet.h"

namespace isles {

void VehiclePrice::ManualUpdate() { NotBuiltYet("VehiclePrice.ManualUpdate"); }

}  // namespace isles
