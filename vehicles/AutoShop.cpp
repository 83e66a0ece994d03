#include "vehicles/AutoShop.h"

#include "common/NotBuiltYet.h"

namespace isles {

void AutoShop::UpdateManually() { NotBuiltYet("AutoShop.UpdateManually"); }

}  // namespace isles
