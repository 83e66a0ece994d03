#include "vehicles/SafePositions.h"

#include "common/NotBuiltYet.h"

namespace isles {

void SafePositions::ManualUpdate() { NotBuiltYet("SafePositions.ManualUpdate"); }

}  // namespace isles
