#include "world/templates/VehicleDrives.h"

#include <utility>

#include "aeroplane/AeroplaneController.h"
#include "characters/CharacterSetup.h"
#include "characters/NPC.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "helicopter/ArcadeHelicopterSetup.h"
#include "vehicles/BikeController.h"
#include "vehicles/RoadCarClass.h"
#include "vehicles/VehicleSetup.h"
#include "vehicles/bike/BikeSetup.h"
#include "water/WaterSetup.h"
#include "world/gen/VehicleCatalog.h"
#include "world/templates/Layers.h"

namespace isles {
namespace {

// The bike package's centre of mass sits this far below the wheel centres (and its crashed one
// this far above), as in its own default setup.
constexpr float kBikeCoMBelowWheels = 0.8f;
constexpr float kBikeCrashedCoMAboveWheels = 0.55f;

MotorbikeSetup BikeValues(GameObject& root, const VehicleSpec& spec) {
    MotorbikeSetup bike;
    bike.mass = spec.massKg;
    // With the generic wheel's grip the rear tyre spins past its peak and a rider barely gets
    // going; bike tyres grip harder, and the engine then carries a bike past 10 m/s in 3 s.
    bike.EngineTorque = 20;
    bike.tyreGrip = 1.6f;
    Transform* front = root.transform().Find("WheelFront");
    Transform* rear = root.transform().Find("WheelRear");
    if (!front || !rear) return bike;
    bike.frontWheel = front->localPosition();
    bike.rearWheel = rear->localPosition();
    if (Transform* tyre = front->Find("Tyre")) bike.wheelRadius = tyre->localScale().x * 0.5f;
    const float axle = (bike.frontWheel.y + bike.rearWheel.y) * 0.5f;
    bike.normalCoM = axle - kBikeCoMBelowWheels;
    bike.CoMWhenCrahsed = axle + kBikeCrashedCoMAboveWheels;
    return bike;
}

// The template's tyres become the spinning wheel meshes in place of the package's plain ones.
void AdoptTyres(GameObject& root, BikeController& bike) {
    const std::pair<const char*, GameObject*> wheels[] = {{"WheelFront", bike.meshFrontWheel.get()},
                                                          {"WheelRear", bike.meshRearWheel.get()}};
    for (const auto& [name, mesh] : wheels) {
        Transform* look = root.transform().Find(name);
        if (!look || !mesh) continue;
        for (int i = 0; i < mesh->transform().childCount(); ++i) mesh->transform().GetChild(i)->gameObject().SetActive(false);
        look->SetParent(&mesh->transform(), false);
        look->SetLocalPosition({});
        look->SetLocalRotation(Quaternion::identity());
    }
}

// A boat's buoyancy acts at its root, the template's water line, and its centre of mass sits
// this far below: pushing up above the mass is what rights a rolled hull.
float KeelDepth(VehicleModel model) {
    switch (model) {
        case VehicleModel::JetSki: return 0.4f;
        case VehicleModel::FishingBoat: return 0.9f;
        default: return 0.6f;
    }
}

float BoatTopSpeed(VehicleModel model) {
    switch (model) {
        case VehicleModel::JetSki: return 22;
        case VehicleModel::FishingBoat: return 14;
        default: return 20;
    }
}

BoatSetup BoatValues(VehicleModel model) {
    BoatSetup boat;
    boat.buoyancyCentreOffset = {};
    boat.floatHeight = model == VehicleModel::FishingBoat ? 1.6f : 1.2f;
    boat.bounceDamp = 0.1f;
    return boat;
}

}  // namespace

CarSpec RoadCarValues(VehicleModel model) {
    switch (model) {
        case VehicleModel::Hatchback: return CarSpecFor(RoadCarClass::Compact);
        case VehicleModel::SportsCar: return CarSpecFor(RoadCarClass::Sports);
        case VehicleModel::Muscle: return CarSpecFor(RoadCarClass::Muscle);
        case VehicleModel::PoliceCar: return CarSpecFor(RoadCarClass::Police);
        case VehicleModel::Buggy: return CarSpecFor(RoadCarClass::Buggy);
        case VehicleModel::Pickup: return CarSpecFor(RoadCarClass::Utility);
        case VehicleModel::Van: return CarSpecFor(RoadCarClass::Van);
        case VehicleModel::Truck: return CarSpecFor(RoadCarClass::Truck);
        default: return CarSpecFor(RoadCarClass::Saloon);
    }
}

void AttachVehicleDrive(GameObject& root, const VehicleSpec& spec) {
    Rigidbody* body = root.GetComponent<Rigidbody>();
    switch (spec.kind) {
        case VehicleKind::Car:
            ConfigureRoadCar(root, RoadCarValues(spec.model));
            break;
        case VehicleKind::Motorbike: {
            ConfigureVehicleManager(root);
            if (BikeController* bike = ConfigureMotorbike(root, BikeValues(root, spec))) AdoptTyres(root, *bike);
            break;
        }
        case VehicleKind::Boat: {
            // The flight package propels boats: full thrust, wings that never lift, and the
            // water's drag on the hull setting the top speed.
            if (body) body->isKinematic = false;
            PlaneSpec hull;
            hull.thrustPerKg = spec.model == VehicleModel::FishingBoat ? 2.5f : 4.f;
            hull.levelLiftSpeed = 1e4f;
            hull.topSpeed = BoatTopSpeed(spec.model);
            hull.engineVoice = EngineVoice::Boat;
            ConfigureAeroplane(root, hull);
            if (auto* drive = root.GetComponent<AeroplaneController>()) {
                // A hull grips the water: its course follows the bow, and the rudder bites at
                // harbour speeds; the helm leans the hull only a little.
                drive->AerodynamicEffect = 0.15f;
                drive->YawEffect = 1.5f;
                drive->ControlSpeed = 10;
                drive->RollEffect = 0.5f;
            }
            if (body) body->SetCenterOfMass({0, -KeelDepth(spec.model), 0});
            ConfigureBoat(root, BoatValues(spec.model));
            break;
        }
        case VehicleKind::Seaplane: {
            if (body) body->isKinematic = false;
            PlaneSpec plane;
            plane.levelLiftSpeed = 34;
            ConfigureAeroplane(root, plane);
            // Weight below the floats' buoyancy keeps it upright on the water, as on a hull.
            if (body) body->SetCenterOfMass({0, -KeelDepth(spec.model), 0});
            ConfigureSeaplane(root, {}, {});
            break;
        }
        case VehicleKind::Aeroplane: {
            PlaneSpec plane;
            if (spec.model == VehicleModel::Jet) {
                plane.thrustPerKg = 7;
                plane.levelLiftSpeed = 55;
                plane.fourAxis = true;
                plane.engineVoice = EngineVoice::Jet;
            }
            ConfigureAeroplane(root, plane);
            break;
        }
        case VehicleKind::Helicopter: {
            ConfigureVehicleManager(root);
            ArcadeHelicopterSetup heli;
            heli.mass = spec.massKg;
            ConfigureArcadeHelicopter(root, heli);
            break;
        }
        case VehicleKind::Trailer:
            ConfigureTrailer(root);
            break;
        case VehicleKind::SimHelicopter:
        case VehicleKind::HullBoat: break;
    }
}

void AttachTrafficDriver(GameObject& car, const std::vector<Transform*>& route) {
    CarSpec traffic;
    traffic.arcade = true;
    ConfigureRoadCar(car, traffic);
    std::vector<Ref<Transform>> points(route.begin(), route.end());
    NPC& driver = CharacterSetup::ConfigureAiDriver(car, points);
    driver.gameObject().layer = layers::kCharacterInVehicle;
}

}  // namespace isles
