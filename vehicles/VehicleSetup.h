#pragma once
/// Attaches the vehicle components to the world's vehicle templates. Each function reads the
/// named markers the template builder made (seats, exits, hand and foot targets, wheels, spots)
/// and fills the components with this kind's driving values.
#include <string>
#include <vector>

#include "engine/audio/EngineSounds.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "vehicles/PackCarController.h"

namespace isles {

class VehicleManagerOld;

/// Driving values of a road car (RoadCarClass.h gives each class of car its own).
struct CarSpec {
    /// Engine idle speed (rpm), peak torque (N m), where the curve reaches it (rpm) and the top
    /// of the rev range (rpm).
    float idleRpm = 900;
    float peakTorque = 380;
    float peakTorqueRpm = 4200;
    float maxRpm = 6800;
    /// Forward gear ratios from first gear, and the final drive.
    std::vector<float> gearRatios{3.4f, 2.2f, 1.55f, 1.18f, 0.95f, 0.78f};
    float finalDrive = 3.7f;
    PackCarController::Drive drive = PackCarController::Drive::Rear;
    /// Air drag force per (m/s)^2 (N): half the air density times drag coefficient times frontal area.
    float airDrag = 0.45f;
    /// Grip of the tyres as a multiple of the road tyre's.
    float tyreGrip = 1;
    /// Foot brake torque of all four wheels together (N m).
    float brakeTorque = 3200;
    /// The engine's sound.
    EngineVoice engineVoice = EngineVoice::Car;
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
    /// The engine's sound (boats ride on this drive too).
    EngineVoice engineVoice = EngineVoice::Plane;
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
