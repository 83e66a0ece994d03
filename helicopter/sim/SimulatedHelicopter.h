#pragma once
/// Puts the simulated helicopter's components on a root object (which carries its Rigidbody
/// and colliders) with the values the helicopter flies with, wired to the markers given.
#include <cstdint>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace isles::rotorwing {

class HelicopterSetup;
class RigidBodyController;
class FlightControlsPhysicsController;
class FlightControlsPositionController;
class EngineController;
class FuelController;
class RotorRotator;
class FlightPlanController;

/// The markers and visible parts of one simulated helicopter (any may be null).
struct SimulatedHelicopterParts {
    /// The hubs the rotor forces act at (they must not spin), and the blades that spin.
    Transform *mainRotor = nullptr, *tailRotor = nullptr;
    Transform *mainRotorBlades = nullptr, *tailRotorBlades = nullptr;
    Transform *emptyCenterOfMass = nullptr, *pilot = nullptr, *copilot = nullptr, *cargo = nullptr;
    /// One marker per tank; each tank gets `tankPounds` of fuel and as much capacity.
    std::vector<Transform*> fuelTanks;
    float tankPounds = 100;
    /// What ground effect sees.
    uint32_t terrainLayers = 0;
};

/// The components put on the root.
struct SimulatedHelicopter {
    HelicopterSetup* setup = nullptr;
    RigidBodyController* body = nullptr;
    FlightControlsPhysicsController* physics = nullptr;
    FlightControlsPositionController* controls = nullptr;
    EngineController* engine = nullptr;
    FuelController* fuel = nullptr;
    RotorRotator* rotor = nullptr;
    FlightPlanController* flightPlan = nullptr;
};

SimulatedHelicopter ConfigureSimulatedHelicopter(GameObject& root, const SimulatedHelicopterParts& parts);

}  // namespace isles::rotorwing
