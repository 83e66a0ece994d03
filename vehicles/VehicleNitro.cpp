#include "vehicles/VehicleNitro.h"

#include "common/NotBuiltYet.h"

namespace isles {

void VehicleNitro::ManualUpdate() { NotBuiltYet("VehicleNitro.ManualUpdate"); }

}  // namespace isles
