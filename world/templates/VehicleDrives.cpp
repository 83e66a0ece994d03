#include "world/templates/VehicleDrives.h"

#include "characters/NPC.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "helicopter/HelicopterSetup.h"
#include "vehicles/VehicleSetup.h"
#include "vehicles/bike/BikeSetup.h"
#include "water/WaterSetup.h"
#include "world/gen/VehicleCatalog.h"
#include "world/templates/Layers.h"

namespace isles {
namespace {

CarSpec CarValues(VehicleModel model) {
    CarSpec c;
    switch (model) {
        case VehicleModel::SportsCar: c.peakTorque = 520; c.maxRpm = 7800; break;
        case VehicleModel::Muscle: c.peakTorque = 560; c.maxRpm = 6500; break;
        case VehicleModel::Truck: c.peakTorque = 900; c.maxRpm = 4200; c.centreOfMassHeight = 0.6f; break;
        case VehicleModel::Van:
        case VehicleModel::Pickup: c.peakTorque = 420; c.maxRpm = 5600; c.centreOfMassHeight = 0.45f; break;
        case VehicleModel::Buggy: c.peakTorque = 340; c.maxRpm = 7200; break;
        default: break;
    }
    return c;
}

}  // namespace

void AttachVehicleDrive(GameObject& root, const VehicleSpec& spec) {
    Rigidbody* body = root.GetComponent<Rigidbody>();
    switch (spec.kind) {
        case VehicleKind::Car:
            ConfigureRoadCar(root, CarValues(spec.model));
            break;
        case VehicleKind::Motorbike: {
            ConfigureVehicleManager(root);
            MotorbikeSetup bike;
            bike.mass = spec.massKg;
            ConfigureMotorbike(root, bike);
            break;
        }
        case VehicleKind::Boat: {
            // The flight package propels boats: full thrust, wings that never lift.
            if (body) body->isKinematic = false;
            PlaneSpec hull;
            hull.thrustPerKg = spec.model == VehicleModel::FishingBoat ? 2.5f : 4.f;
            hull.levelLiftSpeed = 1e4f;
            ConfigureAeroplane(root, hull);
            ConfigureBoat(root);
            break;
        }
        case VehicleKind::Seaplane: {
            if (body) body->isKinematic = false;
            PlaneSpec plane;
            plane.levelLiftSpeed = 34;
            ConfigureAeroplane(root, plane);
            ConfigureSeaplane(root, {}, {});
            break;
        }
        case VehicleKind::Aeroplane: {
            PlaneSpec plane;
            if (spec.model == VehicleModel::Jet) {
                plane.thrustPerKg = 7;
                plane.levelLiftSpeed = 55;
                plane.fourAxis = true;
            }
            ConfigureAeroplane(root, plane);
            break;
        }
        case VehicleKind::Helicopter: {
            ConfigureVehicleManager(root);
            HelicopterSetup heli;
            heli.mass = spec.massKg;
            ConfigureArcadeHelicopter(root, heli);
            break;
        }
        case VehicleKind::Trailer:
        case VehicleKind::SimHelicopter:
        case VehicleKind::HullBoat: break;
    }
}

void AttachTrafficDriver(GameObject& car, const std::vector<Transform*>& route) {
    CarSpec traffic;
    traffic.arcade = true;
    ConfigureRoadCar(car, traffic);
    std::vector<Ref<Transform>> points(route.begin(), route.end());
    NPC& driver = ConfigureAiDriver(car, points);
    driver.gameObject().layer = layers::kCharacterInVehicle;
}

}  // namespace isles
