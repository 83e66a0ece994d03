#include "worldmap/MapTapSurface.h"

#include "worldmap/MapCam.h"

namespace isles {

void MapTapSurface::OnPointerClick(const PointerEvent& e) {
    if (MapCam* cam = MapCamera.get()) cam->TapAt(e.position);
}

// Wheel forward zooms in: a smaller scale shows less of the world.
void MapTapSurface::OnScroll(float wheel) {
    if (MapCam* cam = MapCamera.get()) cam->Zoom(-wheel);
}

}  // namespace isles
