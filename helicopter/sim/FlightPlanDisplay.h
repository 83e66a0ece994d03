#pragma once
/// The moving map: the flight plan's waypoints and legs around the helicopter, heading up, the
/// active waypoint in magenta.
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "helicopter/sim/BaseMfdRenderer.h"

namespace isles {
class Image;
}

namespace isles::rotorwing {

class FlightPlanController;
class MfdRangeController;

class FlightPlanDisplay final : public BaseMfdRenderer {
public:
    Ref<Transform> helicopter;
    Ref<FlightPlanController> flightPlanController;
    Ref<MfdRangeController> rangeController;
    std::vector<Ref<Transform>> waypointTransforms;
    /// One image per waypoint and one per leg between waypoints.
    std::vector<Ref<Image>> waypointImages, legImages;
    /// The layer the images sit on; it turns with the heading.
    Ref<RectTransform> map;
    /// nmi from the centre to `rangeInPixels` (the range controller's when there is one).
    float range = 20;
    /// Canvas units for `range`.
    float rangeInPixels = 500;
    /// Canvas units.
    float lineWidth = 2;
    Color activeColor{1, 0, 1};
    Color inactiveColor = Color::white();

    void setHcSetup(HelicopterSetup* iHcSetup) override;
    void updateRender() override;
    void Start() override;
};

}  // namespace isles::rotorwing
