/*
 * Holds the vehicle table and answers lookups on it, by enum value or by whether a model belongs
 * in the game scene. All builds the table on its first call, and Get and GameModels both read it
 * through All. Get uses the enum value as the row index, so the rows have to stay in the order of
 * VehicleModel.
 */
#include "world/gen/VehicleCatalog.h"

namespace isles {

// The last float follows from the mass: 4.8 times the square root of mass / 1500, so 9000 kg gives
// 4.8 x 2.45 = 11.8. Below about 670 kg the 1.5x cap takes over and the figure shrinks in step
// with the mass: 220 kg gives 4.8 x 1.5 x 220 / 1500 = 1.1. A row whose mass changes needs this
// figure worked out again.
const std::vector<VehicleSpec>& VehicleCatalog::All() {
    using K = VehicleKind;
    using M = VehicleModel;
    using O = Ownership;
    // Masses: 1500 kg and 2500 kg cars and a 2000 kg helicopter make the cargo-lift rule visible.
    static const std::vector<VehicleSpec> specs = {
        {M::Hatchback, "Hatchback", K::Car, 10, 1500, 0, O::Default, {8, 4, 3}, 0, -4.8f},
        {M::Sedan, "Sedan", K::Car, 11, 1500, 2500, O::Bought, {8, 4, 3, 2}, 0, -4.8f},
        {M::SportsCar, "Sports Car", K::Car, 12, 1500, 12000, O::Bought, {10, 6, 4, 3}, 0, -4.8f},
        {M::Pickup, "Pickup", K::Car, 13, 2500, 6000, O::Bought, {8, 4, 2}, 0, -6.2f},
        {M::Van, "Van", K::Car, 14, 2500, 4500, O::Bought, {8, 3}, 0, -6.2f},
        {M::PoliceCar, "Police Car", K::Car, 15, 1500, 9000, O::Bought, {2, 4}, 0, -4.8f},
        {M::Truck, "Truck", K::Car, 16, 9000, 15000, O::Bought, {6, 3}, 5, -11.8f},
        {M::Buggy, "Beach Buggy", K::Car, 17, 1500, 0, O::Cards, {8, 4, 3}, 0, -4.8f},
        {M::Muscle, "Muscle Car", K::Car, 18, 1500, 0, O::Rate, {8, 5, 3}, 0, -4.8f},
        {M::CargoTrailer, "Cargo Trailer", K::Trailer, 30, 3000, 0, O::Default, {}, 5, -6.8f},
        {M::FlatbedTrailer, "Flatbed Trailer", K::Trailer, 31, 2200, 0, O::Default, {}, 5, -5.8f},
        {M::BoatTrailer, "Boat Trailer", K::Trailer, 32, 900, 0, O::Default, {}, 5, -3.7f},
        {M::StreetBike, "Street Bike", K::Motorbike, 20, 220, 3000, O::Bought, {8, 3}, 1, -1.1f},
        {M::DirtBike, "Dirt Bike", K::Motorbike, 21, 140, 0, O::Cards, {6, 3}, 1, -0.7f},
        {M::Speedboat, "Speedboat", K::Boat, 40, 1200, 5000, O::Bought, {6, 3}, 2, -4.3f},
        {M::JetSki, "Jet Ski", K::Boat, 41, 350, 0, O::Default, {6}, 2, -1.7f},
        {M::FishingBoat, "Fishing Boat", K::Boat, 42, 4000, 8000, O::Bought, {4}, 2, -7.8f},
        {M::Seaplane, "Seaplane", K::Seaplane, 50, 1800, 20000, O::Bought, {6}, 3, -5.3f},
        {M::PropPlane, "Prop Plane", K::Aeroplane, 51, 1100, 14000, O::Bought, {6, 2}, 3, -4.1f},
        {M::Jet, "Jet", K::Aeroplane, 52, 8000, 40000, O::Bought, {5}, 3, -11.1f},
        {M::Helicopter, "Helicopter", K::Helicopter, 60, 2000, 25000, O::Bought, {6, 2}, 4, -5.5f},
        {M::RescueHelicopter, "Rescue Helicopter", K::Helicopter, 61, 2000, 0, O::Cards, {4}, 4, -5.5f},
        {M::SimHelicopter, "Simulated Helicopter", K::SimHelicopter, 70, 2300, 0, O::Default, {}, 4, -5.9f, true},
        {M::HullBoat, "Hull Boat", K::HullBoat, 71, 300, 0, O::Default, {}, 2, -1.4f, true},
    };
    return specs;
}

// The index is not range-checked, and a row out of place would silently return another model's
// values: Sedan is 1, so it reads the second row.
const VehicleSpec& VehicleCatalog::Get(VehicleModel model) { return All()[static_cast<size_t>(model)]; }

std::vector<VehicleModel> VehicleCatalog::GameModels() {
    std::vector<VehicleModel> out;
    for (const auto& s : All())
        if (!s.demoOnly) out.push_back(s.model);
    return out;
}

}  // namespace isles
