#pragma once
/// Puts each vehicle kind's drive components on a built template: the scene values of the
/// drive live here, one place per kind.
#include <vector>

#include "vehicles/VehicleSetup.h"
#include "world/gen/VehicleCatalog.h"

namespace isles {

class GameObject;
class Transform;
struct VehicleSpec;

/// Attaches the vehicle manager and the drive model of the vehicle's kind (cars, bikes, boats,
/// seaplanes, aeroplanes, helicopters); trailers and the demo-only kinds get none yet.
void AttachVehicleDrive(GameObject& root, const VehicleSpec& spec);
/// The driving values of a road car model: its class's engine, gearbox, drag, grip and sound.
CarSpec RoadCarValues(VehicleModel model);
/// Turns a road car into AI traffic: the arcade drive and a driver following `route`.
void AttachTrafficDriver(GameObject& car, const std::vector<Transform*>& route);

}  // namespace isles
