/*
 * Dresses trailers that already stand in the scene with loads and price signs, and sets up the
 * points the cargo jobs run between. Trailers picks its objects by exact name, so the vehicles
 * must be placed and named before it runs. Jobs works separately, from the planned sites, and
 * fills the location lists of the Shipment. Both add new objects on every call, so each is meant
 * to run once per scene.
 */
#include "world/scenes/CargoBuilder.h"

#include <fmt/format.h>

#include "engine/ui/UiBuilder.h"
#include "vehicles/Shipment.h"
#include "vehicles/Trailer.h"
#include "vehicles/VehicleManagerOld.h"
#include "world/templates/LowPoly.h"
#include "world/templates/VehicleTemplates.h"

namespace isles {
namespace {

const Color kSignBoard = Color::FromBytes(250, 200, 40);

// Board, post and text all hang under one marker, so switching that marker on or off shows or
// hides the whole sign. The trailer keeps references to the marker and the text.
void PriceSign(Scene& scene, Trailer& trailer) {
    GameObject& root = trailer.gameObject();
    GameObject* sign = LowPoly::Marker(root, "PriceSign", {0, 5, 0});
    LowPoly::Part(*sign, "Board", Shape::Box, {}, {2.6f, 1.1f, 0.12f}, LowPoly::Glow(kSignBoard));
    LowPoly::Part(*sign, "Post", Shape::Box, {0, -1.2f, 0}, {0.12f, 1.4f, 0.12f}, Color::FromBytes(60, 60, 64));
    UiBuilder ui(scene);
    Canvas* canvas = ui.CreateCanvas("PriceCanvas", -1, &sign->transform());
    trailer.PriceText = ui.AddLabel(&canvas->transform(), "PriceText", {UiAnchor::Center, {}, {160, 30}}, "0", 22);
    sign->SetActive(false);
    trailer.PriceDetailsDisplay = sign;
}

// Any kind other than "Lumber" gets the tank.
void Load(Trailer& trailer, const char* kind) {
    GameObject& body = trailer.gameObject();
    if (std::string(kind) == "Lumber") {
        // Integer division stacks the logs: k = 0 to 3 lie at y 1.45 from x -0.75 to 0.75, and k =
        // 4 and 5 lie at y 1.87 over the first two.
        for (int k = 0; k < 6; ++k)
            LowPoly::Part(body, "Log", Shape::Cylinder, {-0.75f + 0.5f * (k % 4), 1.45f + 0.42f * (k / 4), 0}, {0.45f, 7.4f, 0.45f},
                       Color::FromBytes(120, 80, 45), {90, 0, 0});
    } else {
        LowPoly::Part(body, "Tank", Shape::Cylinder, {0, 2.2f, 0}, {2.1f, 7.2f, 2.1f}, Color::FromBytes(225, 228, 232), {90, 0, 0});
        // Slightly wider than the tank (2.16 against 2.1), so the band shows outside its surface.
        LowPoly::Part(body, "TankBand", Shape::Cylinder, {0, 2.2f, 0}, {2.16f, 0.5f, 2.16f}, Color::FromBytes(220, 40, 30), {90, 0, 0});
    }
}

// The towing vehicle's tow point at the trailers' hitch height, just behind its rear.
void TowHitch(VehicleManagerOld& m, float rear) {
    // The truck's rear of -3.25 puts the hitch at z = -3.6, the pickup's -2.6 at -2.95.
    GameObject* hitch = LowPoly::Marker(m.gameObject(), "TowHitch", {0, 1.2f, rear - 0.35f});
    m.GrapplePullPoint = &hitch->transform();
}

GameObject* PointMarker(Scene& scene, Transform& parent, const std::string& name, const Pose& at, Color color) {
    GameObject* go = scene.Create(name, &parent);
    // The parts below use local offsets, so the pole and flag turn with the pose and stay 6 m to
    // the side, clear of the pad's 4 m half width.
    go->transform().SetPositionAndRotation(at.position, at.rotation());
    LowPoly::Part(*go, "Pad", Shape::Box, {0, 0.02f, 0}, {8, 0.05f, 14}, LowPoly::Glow(color));
    LowPoly::Part(*go, "Pole", Shape::Cylinder, {6, 3, 0}, {0.25f, 6, 0.25f}, Color::FromBytes(70, 70, 74));
    LowPoly::Part(*go, "Flag", Shape::Box, {6, 5.5f, 0.8f}, {0.05f, 1, 1.6f}, LowPoly::Glow(color));
    return go;
}

}  // namespace

void CargoBuilder::Trailers(Scene& scene, Transform& vehicles) {
    Trailer* lumber = nullptr;
    for (Trailer* t : scene.FindObjectsOfType<Trailer>(true)) {
        const std::string& name = t->gameObject().name;
        if (name == "Cargo Trailer") {
            t->HasCargo = t->CoffeeCargo = true;
        } else if (name == "Flatbed Trailer" && !lumber) {
            // Only the first flatbed found carries lumber; further ones fall through to the
            // continue and get neither cargo nor sign.
            lumber = t;
            t->HasCargo = true;
        } else {
            continue;
        }
        PriceSign(scene, *t);
    }
    if (lumber) {
        Load(*lumber, "Lumber");
        // Built after the loop, so the loop never meets it. Without a flatbed in the scene there
        // is no petrol trailer either.
        GameObject* tanker = VehicleTemplates::Build(scene, VehicleModel::FlatbedTrailer);
        tanker->name = "Petrol Trailer";
        tanker->transform().SetParent(&vehicles, false);
        const Transform& beside = lumber->transform();
        // The offset is turned by the lumber trailer's rotation, so the two stand side by side
        // whatever the heading: at yaw 90 the 4 m run along -z.
        tanker->transform().SetPositionAndRotation(beside.position() + beside.rotation() * Vector3{4, 0.2f, 0}, beside.rotation());
        if (Trailer* petrol = tanker->GetComponent<Trailer>()) {
            petrol->HasCargo = petrol->PetrolCargo = true;
            Load(*petrol, "Petrol");
            PriceSign(scene, *petrol);
        }
    }
    for (VehicleManagerOld* m : scene.FindObjectsOfType<VehicleManagerOld>(true)) {
        const std::string& name = m->gameObject().name;
        if (name == "Truck") TowHitch(*m, -3.25f);
        else if (name == "Pickup") TowHitch(*m, -2.6f);
    }
}

void CargoBuilder::Jobs(Scene& scene, const CargoSites& sites, GameObject& gameController) {
    auto* ship = gameController.GetComponent<Shipment>();
    // Reuses a Shipment already on the controller rather than adding a second.
    if (!ship) ship = gameController.AddComponent<Shipment>();
    Transform& group = scene.Create("CargoPoints")->transform();
    // Appends one marker per pose in the order given, so entry i of the list matches pose i and
    // the marker named with i.
    auto list = [&](const std::vector<Pose>& poses, const char* name, Color color, std::vector<Ref<Transform>>& out) {
        for (size_t i = 0; i < poses.size(); ++i)
            out.emplace_back(&PointMarker(scene, group, fmt::format("{}{}", name, i), poses[i], color)->transform());
    };
    list(sites.lumberYards, "LumberYard", Color::FromBytes(150, 100, 50), ship->LumberLocations);
    list(sites.petrolFactories, "PetrolFactory", Color::FromBytes(230, 60, 40), ship->PetrolFactoryLocs);
    list(sites.autoShops, "PetrolDelivery", Color::FromBytes(240, 140, 40), ship->AutoShopLocs);
    list(sites.coffeeFactories, "CoffeeFactory", Color::FromBytes(110, 70, 40), ship->CoffeeFactoryLocs);
    list(sites.coffeeShops, "CoffeeShop", Color::FromBytes(200, 160, 110), ship->CoffeeTargetLocs);
}

}  // namespace isles
