/*
 * Gathers the waypoint transforms at start, then on each physics step compares the helicopter's
 * horizontal distance to the active one with the reach distance. FindWaypoints is static, so a
 * display can build a list in the same order and use activeWaypoint as an index into it.
 */
#include "helicopter/sim/FlightPlanController.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "helicopter/sim/ObjectIdentifiers.h"
#include "helicopter/sim/SimUnits.h"

namespace isles::rotorwing {
namespace {

// Depth first, each parent before its children: with A (holding A1) and B under the plan, the
// order is A, A1, B.
void Collect(const Transform& t, std::vector<Ref<Transform>>& out) {
    for (Transform* child : t.children()) {
        out.emplace_back(child);
        Collect(*child, out);
    }
}

}  // namespace

std::vector<Ref<Transform>> FlightPlanController::FindWaypoints(const Scene& scene) {
    std::vector<Ref<Transform>> out;
    if (FlightPlan* plan = scene.FindObjectOfType<FlightPlan>(true)) Collect(plan->transform(), out);
    return out;
}

void FlightPlanController::updateFlightPlan() { waypointTransforms = FindWaypoints(gameObject().scene()); }

void FlightPlanController::Start() { updateFlightPlan(); }

void FlightPlanController::FixedUpdate() {
    // After the last waypoint the index equals the size, so the plan ends here.
    if (activeWaypoint < 0 || activeWaypoint >= static_cast<int>(waypointTransforms.size())) return;
    const Ref<Transform>& wp = waypointTransforms[activeWaypoint];
    if (!wp) return;
    Vector3 d = wp->position() - transform().position();
    // Height is dropped, so passing high above a waypoint still counts as reaching it.
    d.y = 0;
    if (d.magnitude() / kMetresPerNauticalMile < distanceToReachWayoint) ++activeWaypoint;
}

void FlightPlanController::DeclareFields(FieldRegistry& f) { f.Field("activeWaypoint", activeWaypoint); }

}  // namespace isles::rotorwing
