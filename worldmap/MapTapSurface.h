#pragma once
/// The full map's tap surface: an invisible control under the map's buttons. A tap (or click)
/// on it puts the marker under the tapped point, the mouse wheel zooms. The grappling hook's
/// tap handler reaches the same rule through MapCam::TapAt.
#include "engine/scene/Ref.h"
#include "engine/ui/UiControl.h"

namespace isles {

class MapCam;

class MapTapSurface final : public UiControl {
public:
    Ref<MapCam> MapCamera;

    void OnPointerClick(const PointerEvent& e) override;
    bool HandlesScroll() const override { return true; }
    void OnScroll(float wheel) override;
};

}  // namespace isles
