/*
 * Draws the plan by placing images that already exist. setHcSetup supplies the helicopter and its
 * plan controller, Start collects the waypoints, and updateRender places an icon for each waypoint
 * and a stretched image for each leg. World x and z offsets from the helicopter become canvas
 * offsets on the map layer.
 */
#include "helicopter/sim/FlightPlanDisplay.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "helicopter/sim/FlightPlanController.h"
#include "helicopter/sim/MfdRangeController.h"
#include "helicopter/sim/SimUnits.h"

namespace isles::rotorwing {

void FlightPlanDisplay::Start() { waypointTransforms = FlightPlanController::FindWaypoints(gameObject().scene()); }

void FlightPlanDisplay::setHcSetup(HelicopterSetup* iHcSetup) {
    BaseMfdRenderer::setHcSetup(iHcSetup);
    if (!iHcSetup) return;
    // References that are already set are kept; the setup only fills the empty ones.
    if (!helicopter) helicopter = &iHcSetup->transform();
    if (!flightPlanController) flightPlanController = iHcSetup->gameObject().GetComponent<FlightPlanController>();
}

void FlightPlanDisplay::updateRender() {
    if (!helicopter) return;
    if (rangeController) range = rangeController->getRange();
    const float yaw = helicopter->eulerAngles().y;
    // Heading east (yaw 90), a waypoint to the east lies at +x on the layer, and the 90 degree
    // turn brings it to the top.
    if (map) map->transform().SetLocalRotation(Quaternion::Euler(0, 0, yaw));
    // -1 matches no index, so without a controller every waypoint gets the inactive colour.
    const int active = flightPlanController ? flightPlanController->getActiveWaypoint() : -1;
    // With a range of 20 nmi over 500 units, a waypoint 10 nmi away lands 250 units from the
    // centre.
    const float scale = Mathf::SafeDivide(rangeInPixels, range * kMetresPerNauticalMile);
    const Vector3 at = helicopter->position();
    const int count = static_cast<int>(waypointTransforms.size());
    std::vector<Vector2> spots(count);
    for (int j = 0; j < count; ++j) {
        const Vector3 d = waypointTransforms[j] ? waypointTransforms[j]->position() - at : Vector3{};
        spots[j] = Vector2{d.x, d.z} * scale;
        const Color c = j == active ? activeColor : inactiveColor;
        if (j < static_cast<int>(waypointImages.size()) && waypointImages[j]) {
            Image& img = *waypointImages[j];
            if (auto* rt = img.gameObject().GetComponent<RectTransform>()) rt->anchoredPosition = spots[j];
            // Cancels the layer's turn, so the icon stays upright.
            img.transform().SetLocalRotation(Quaternion::Euler(0, 0, -yaw));
            img.gameObject().SetActive(true);
            img.color = c;
        }
        // Leg j - 1 runs from waypoint j - 1 to waypoint j and takes the colour of j, so the
        // highlighted leg is the one leading to the active waypoint.
        if (j >= 1 && j - 1 < static_cast<int>(legImages.size()) && legImages[j - 1]) {
            Image& leg = *legImages[j - 1];
            const Vector2 from = spots[j - 1], step = spots[j] - from;
            if (auto* rt = leg.gameObject().GetComponent<RectTransform>()) {
                // With the pivot at the middle of the left edge, the image starts at the previous
                // waypoint and both its width and its rotation extend from there.
                rt->pivot = {0, 0.5f};
                rt->anchoredPosition = from;
                rt->sizeDelta = {step.magnitude(), lineWidth};
            }
            // The leg is a child of the map layer, which already turns by the heading.
            leg.transform().SetLocalRotation(Quaternion::Euler(0, 0, std::atan2(step.y, step.x) * Rad2Deg));
            leg.gameObject().SetActive(true);
            leg.color = c;
        }
    }
    for (int j = count; j < static_cast<int>(waypointImages.size()); ++j)
        if (waypointImages[j]) waypointImages[j]->gameObject().SetActive(false);
    // Four waypoints have three legs, so hiding starts at leg image 3; with no waypoints, max
    // keeps the start at 0 instead of -1.
    for (int j = std::max(count - 1, 0); j < static_cast<int>(legImages.size()); ++j)
        if (legImages[j]) legImages[j]->gameObject().SetActive(false);
}

}  // namespace isles::rotorwing
