/*
 * Assembles the lists of cars, drivers, pedestrians and officers as templates, which build nothing
 * until called with a scene. Traffic and police cars share one recipe: the model's shape, an
 * optional police livery, the road car setup, then the AI route.
 */
#include "world/templates/TrafficTemplates.h"

#include "engine/physics/BoxCollider.h"
#include "vehicles/VehicleSetup.h"
#include "world/templates/CharacterTemplates.h"
#include "world/templates/LowPoly.h"
#include "world/templates/VehicleDrives.h"
#include "world/templates/VehicleTemplates.h"

namespace isles {
namespace {

// A light bar on the roof and the police tag for a road car in police colours.
void PoliceLivery(GameObject& car) {
    car.tag = "CopCar";
    float roof = 1.6f;
    // Finds the roof from the solid box, skipping triggers; with several the last one counts, and
    // with none 1.6 stays. A box centred at 0.8 and 1.4 high gives 1.5, and the 0.16 high bars,
    // raised by 0.08, rest exactly on it.
    for (BoxCollider* box : car.GetComponents<BoxCollider>())
        if (!box->isTrigger()) roof = box->center().y + box->size().y * 0.5f;
    LowPoly::Part(car, "LightBarRed", Shape::Box, {-0.3f, roof + 0.08f, 0}, {0.55f, 0.16f, 0.3f}, LowPoly::Glow(Color::FromBytes(230, 30, 30)));
    LowPoly::Part(car, "LightBarBlue", Shape::Box, {0.3f, roof + 0.08f, 0}, {0.55f, 0.16f, 0.3f}, LowPoly::Glow(Color::FromBytes(30, 80, 240)));
}

Template AiCar(VehicleModel model, bool police) {
    return [model, police](Scene& s) {
        GameObject* car = VehicleTemplates::BuildShape(s, model);
        if (police && model != VehicleModel::PoliceCar) PoliceLivery(*car);
        CarSpec spec;
        spec.arcade = true;
        // Only the engine voice comes from the model's values; apart from arcade, the spec keeps
        // its defaults.
        spec.engineVoice = RoadCarValues(model).engineVoice;
        ConfigureRoadCar(*car, spec);
        ConfigureAiRoute(*car, {});
        return car;
    };
}

}  // namespace

std::vector<Template> TrafficTemplates::Cars() {
    return {AiCar(VehicleModel::Sedan, false), AiCar(VehicleModel::Hatchback, false), AiCar(VehicleModel::Van, false),
            AiCar(VehicleModel::Pickup, false)};
}

std::vector<Template> TrafficTemplates::CopCars() {
    return {AiCar(VehicleModel::PoliceCar, true), AiCar(VehicleModel::Sedan, true), AiCar(VehicleModel::Muscle, true),
            AiCar(VehicleModel::Hatchback, true)};
}

// Variants 7 and 1 are not used by the lists of people below, which take 0 to 3 and 0 and 2.
Template TrafficTemplates::Driver() { return CharacterTemplates::NpcTemplate(Outfit::Pedestrian, 7); }
Template TrafficTemplates::CopDriver() { return CharacterTemplates::NpcTemplate(Outfit::Police, 1); }

std::vector<Template> TrafficTemplates::Pedestrians() {
    std::vector<Template> out;
    for (int v = 0; v < 4; ++v) out.push_back(CharacterTemplates::NpcTemplate(Outfit::Pedestrian, v));
    return out;
}

std::vector<Template> TrafficTemplates::Officers() {
    return {CharacterTemplates::NpcTemplate(Outfit::Police, 0), CharacterTemplates::NpcTemplate(Outfit::Police, 2)};
}

}  // namespace isles
