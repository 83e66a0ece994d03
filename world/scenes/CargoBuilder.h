#pragma once
/// The cargo jobs in the game scene: the loads and price signs of the cargo trailers (coffee in
/// the box trailer, lumber and petrol on flatbeds, the boat trailer left plain), tow hitches on
/// the vehicles that tow, the marked pick-up and delivery points, and the Shipment holding them.
#include "engine/scene/Scene.h"
#include "world/gen/CargoPlanner.h"

namespace isles {

class CargoBuilder {
public:
    /// Gives the world's trailers their cargo kinds, adding the petrol flatbed beside the
    /// lumber one under `vehicles`, and the trucks and pickups their tow hitch.
    static void Trailers(Scene& scene, Transform& vehicles);
    /// The point markers of `sites` and the Shipment on the GameController that lists them.
    static void Jobs(Scene& scene, const CargoSites& sites, GameObject& gameController);
};

}  // namespace isles
