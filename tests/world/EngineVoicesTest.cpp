// Every kind of vehicle in the world sounds its own engine.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "helicopter/HelicopterController.h"
#include "support/TestWorld.h"
#include "vehicles/bike/BikeAudio.h"
#include "vehicles/pack/PackCarAudio.h"
#include "world/gen/VehicleCatalog.h"
#include "world/templates/VehicleTemplates.h"

namespace isles {
namespace {

// The loop the vehicle's engine plays.
const AudioClip* EngineClip(GameObject& vehicle) {
    if (auto* pack = vehicle.GetComponent<PackCarAudio>()) return pack->Source ? pack->Source->clip.get() : nullptr;
    if (auto* bike = vehicle.GetComponent<BikeAudio>()) return bike->IdleRPM.get();
    if (auto* heli = vehicle.GetComponent<HelicopterController>())
        return heli->HelicopterSound ? heli->HelicopterSound->clip.get() : nullptr;
    return nullptr;
}

TEST(EngineVoices, EachKindOfVehicleHasItsOwnEngineSound) {
    testing::TestWorld world;
    world.engine().AddSystem(std::make_unique<PhysicsWorld>());
    // One model of each kind; a car, the sports car and the van are kinds of their own to the ear.
    const VehicleModel models[] = {VehicleModel::Sedan, VehicleModel::SportsCar, VehicleModel::Van,
                                   VehicleModel::StreetBike, VehicleModel::Speedboat, VehicleModel::PropPlane,
                                   VehicleModel::Jet, VehicleModel::Helicopter};
    std::map<const AudioClip*, std::string> owners;
    for (VehicleModel model : models) {
        const std::string name = VehicleCatalog::Get(model).name;
        GameObject* v = world.scene().Instantiate(VehicleTemplates::For(model));
        ASSERT_NE(v, nullptr) << name;
        v->SetActive(true);
        world.Frames(1);
        const AudioClip* clip = EngineClip(*v);
        ASSERT_NE(clip, nullptr) << name << " has no engine sound";
        auto [at, fresh] = owners.emplace(clip, name);
        EXPECT_TRUE(fresh) << name << " sounds like the " << at->second;
    }
    // Models of one class share their class's sound.
    GameObject* truck = world.scene().Instantiate(VehicleTemplates::For(VehicleModel::Truck));
    truck->SetActive(true);
    world.Frames(1);
    EXPECT_EQ(owners[EngineClip(*truck)], "Van");
}

}  // namespace
}  // namespace isles
