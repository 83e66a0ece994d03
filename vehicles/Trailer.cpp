#include "vehicles/Trailer.h"

#include "common/NotBuiltYet.h"

namespace isles {

void Trailer::ManualUpdate() { NotBuiltYet("Trailer.ManualUpdate"); }

}  // namespace isles
