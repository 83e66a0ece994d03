/*
 * Builds the simulated helicopter on a root object in a single pass. Components are added one
 * after another, and each is given its markers from the parts struct right after it is added. The
 * returned struct points at the components just added, so the caller can go on tuning them.
 */
#include "helicopter/sim/SimulatedHelicopter.h"

#include "engine/physics/Rigidbody.h"
#include "helicopter/sim/EngineController.h"
#include "helicopter/sim/FlightControlsPhysicsController.h"
#include "helicopter/sim/FlightControlsPositionController.h"
#include "helicopter/sim/FlightPlanController.h"
#include "helicopter/sim/FuelController.h"
#include "helicopter/sim/HelicopterSetup.h"
#include "helicopter/sim/RigidBodyController.h"
#include "helicopter/sim/RotorRotator.h"

namespace isles::rotorwing {

// Call this once per root. The Rigidbody is the only component looked up before it is added; the
// rest are added unconditionally.
SimulatedHelicopter ConfigureSimulatedHelicopter(GameObject& root, const SimulatedHelicopterParts& parts) {
    SimulatedHelicopter h;
    // A Rigidbody already on the root is kept along with its settings.
    if (!root.GetComponent<Rigidbody>()) root.AddComponent<Rigidbody>();
    h.setup = root.AddComponent<HelicopterSetup>();
    h.fuel = root.AddComponent<FuelController>();
    for (Transform* marker : parts.fuelTanks) {
        HelicopterSetup::fuelTank tank;
        // Tanks start full: two markers at the default 100 pounds give 200 pounds of fuel and the
        // same capacity.
        tank.fuelQuantity = tank.fuelCapacity = parts.tankPounds;
        tank.fuelTankPosition = marker;
        h.fuel->fuelTanks.push_back(tank);
    }
    h.engine = root.AddComponent<EngineController>();
    h.controls = root.AddComponent<FlightControlsPositionController>();
    h.physics = root.AddComponent<FlightControlsPhysicsController>();
    h.physics->mainRotorTransform = parts.mainRotor;
    h.physics->tailRotorTransform = parts.tailRotor;
    h.physics->terrainLayers = parts.terrainLayers;
    h.body = root.AddComponent<RigidBodyController>();
    h.body->emptyCenterOfMass = parts.emptyCenterOfMass;
    h.body->pilotPosition = parts.pilot;
    h.body->copilotPosition = parts.copilot;
    h.body->cargoPosition = parts.cargo;
    h.rotor = root.AddComponent<RotorRotator>();
    h.rotor->mainRotor = parts.mainRotorBlades;
    h.rotor->tailRotor = parts.tailRotorBlades;
    h.flightPlan = root.AddComponent<FlightPlanController>();
    return h;
}

}  // namespace isles::rotorwing
