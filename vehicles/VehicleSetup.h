#pragma once
/// Attaches the vehicle components to the world's vehicle templates. Each function reads the
/// named markers the template builder made (seats, exits, hand and foot targets, wheels, spots)
/// and fills the components with this kind's driving values.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace isles {

class VehicleManagerOld;

/// Driving values of a road car.
struct CarSpec {
    /// Engine peak torque (N m) and top of the rev range.
    float peakTorque = 380;
    float maxRpm = 6800;
    /// Drive models: the pack's road-car controller for the player's cars, the arcade drive
    /// component for traffic.
    bool arcade = false;
    /// Arcade motor torque per driven wheel (N m) and top speed (m/s).
    float arcadeTorque = 900;
    float arcadeMaxSpeed = 22;
    /// Centre of mass height above the ground (m): low so gentle turns never lift a wheel.
    float centreOfMassHeight = 0.35f;
    float maxHealth = 1000;
};

/// Flight values of an aeroplane.
struct PlaneSpec {
    /// Thrust at full throttle per kg of mass (N/kg).
    float thrustPerKg = 4.5f;
    /// Airspeed at which the wings carry the weight at zero angle of attack (m/s).
    float levelLiftSpeed = 38;
    /// Speed at which full thrust meets the drag (m/s); 0 takes twice the level-lift speed.
    float topSpeed = 0;
    /// Four-axis controls (rudder keys) instead of two.
    bool fourAxis = false;
    float maxHealth = 1000;
};

/// The vehicle manager with the template's seats, doors, limb targets and spots, and the
/// vehicle's safety and effect kit.
VehicleManagerOld& ConfigureVehicleManager(GameObject& root);
/// A road car: manager, drive model (pack or arcade), engine sound, for the pack damage, and
/// road tyres on every wheel (suspension sized to the body's mass).
VehicleManagerOld& ConfigureRoadCar(GameObject& root, const CarSpec& spec = {});
/// An aeroplane: manager, flight controller, user controls and the landing-gear wheels.
VehicleManagerOld& ConfigureAeroplane(GameObject& root, const PlaneSpec& spec = {});
/// A trailer: its wheels on the road cars' suspension with plain tyres, and its coupling kit.
void ConfigureTrailer(GameObject& root);
/// What an AI driver needs on a car: the three front probes and the pilot agent (on its own
/// object under `agentParent`, or at the scene root); the car follows `route` as a closed loop.
VehicleManagerOld& ConfigureAiRoute(GameObject& car, const std::vector<Ref<Transform>>& route,
                                    Transform* agentParent = nullptr);
/// The front probes and the pilot agent alone, for a vehicle the manager already runs.
void AddAiPilot(VehicleManagerOld& m, Transform* agentParent = nullptr);

}  // namespace isles
