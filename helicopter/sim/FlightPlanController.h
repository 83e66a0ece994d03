#pragma once
/// The helicopter's flight plan: the waypoints under the scene's FlightPlan object, in order;
/// the active one moves on when the helicopter comes within reach of it.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace isles::rotorwing {

class FlightPlanController final : public Behaviour {
public:
    /// nmi, horizontal.
    float distanceToReachWayoint = 0.1f;
    /// Index of the next waypoint; the waypoint count once all are reached.
    int activeWaypoint = 0;
    std::vector<Ref<Transform>> waypointTransforms;

    /// Reads the waypoints again from the FlightPlan object.
    void updateFlightPlan();
    int getActiveWaypoint() const { return activeWaypoint; }

    /// The FlightPlan object's descendants in order, the object itself excluded.
    static std::vector<Ref<Transform>> FindWaypoints(const Scene& scene);

    void Start() override;
    void FixedUpdate() override;
    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles::rotorwing
