#pragma once
/// Every vehicle model of the game with the values that persisted keys and the shop depend on:
/// its two-digit number, price, mass and customisation slots. Templates and the generator both
/// read this table, so each model's numbers live in one place.
#include <string>
#include <vector>

namespace isles {

/// How a vehicle moves; the drive component a later issue attaches follows from it.
enum class VehicleKind { Car, Trailer, Motorbike, Boat, Seaplane, Aeroplane, Helicopter, SimHelicopter, HullBoat };

/// The models, one template each.
enum class VehicleModel {
    Hatchback, Sedan, SportsCar, Pickup, Van, PoliceCar, Truck, Buggy, Muscle,
    CargoTrailer, FlatbedTrailer, BoatTrailer,
    StreetBike, DirtBike,
    Speedboat, JetSki, FishingBoat,
    Seaplane, PropPlane, Jet,
    Helicopter, RescueHelicopter,
    SimHelicopter, HullBoat,
};

/// How the player comes to own a model.
enum class Ownership { Bought, Default, Cards, Rate };

struct VehicleSpec {
    VehicleModel model;
    std::string name;
    VehicleKind kind;
    /// WhichVehicle: two digits, 10..99.
    int number;
    float massKg;
    int price;
    Ownership ownership;
    /// Options per customisation slot; slot numbers are index + 1 (1..9), at most 10 options.
    std::vector<int> slotOptions;
    /// Camera spot index (WhichCam) of the follow camera.
    int cameraSpot;
    /// Pull multiplier of the grappling hook: negative draws the vehicle towards the anchor.
    /// Sized by mass: an anchor 30 m away draws a 1500 kg vehicle in at about 1.6 m/s²,
    /// heavier ones slower (by the square root of the mass ratio) and light ones at most 1.5x.
    float grappleMultiplier;
    /// Only in the demo scene.
    bool demoOnly = false;
};

class VehicleCatalog {
public:
    /// Every model, in enum order.
    static const std::vector<VehicleSpec>& All();
    static const VehicleSpec& Get(VehicleModel model);
    /// Models placed in the game scene (everything but the demo-only ones).
    static std::vector<VehicleModel> GameModels();
    /// Vehicle kinds that drive on roads.
    static bool IsRoadKind(VehicleKind kind) { return kind == VehicleKind::Car || kind == VehicleKind::Motorbike; }
};

}  // namespace isles
