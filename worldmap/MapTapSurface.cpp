#include "worldmap/MapTapSurface.h"

#include "characters/GrappleDetect.h"
#include "worldmap/MapCam.h"

namespace isles {

// The tappable-object handler on the surface owns the full map's branch of a tap.
void MapTapSurface::OnPointerClick(const PointerEvent& e) {
    if (auto* detect = gameObject().GetComponent<GrappleDetect>())
        detect->Tap(e.position);
    else if (MapCam* cam = MapCamera.get())
        cam->TapAt(e.position);
}

// Wheel forward zooms in: a smaller scale shows less of the world.
void MapTapSurface::OnScroll(float wheel) {
    if (MapCam* cam = MapCamera.get()) cam->Zoom(-wheel);
}

}  // namespace isles
