#include "common/MapIcon.h"

#include "common/NotBuiltYet.h"

namespace isles {

void MapIcon::ManuallyUpdate() { NotBuiltYet("MapIcon.ManuallyUpdate"); }

}  // namespace isles
