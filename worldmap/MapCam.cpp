#include "worldmap/MapCam.h"

#include "common/NotBuiltYet.h"

namespace isles {

void MapCam::DisableCam() { NotBuiltYet("MapCam.DisableCam"); }

}  // namespace isles
