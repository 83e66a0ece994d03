// Boarding every vehicle kind of the world through the enter key: none of them sinks below the
// height it rested at before the player got in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "characters/Player.h"
#include "common/PrefsKeys.h"
#include "engine/core/Input.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "GameSceneLoad.h"
#include "support/TestWorld.h"
#include "vehicles/VehicleManagerOld.h"
#include "world/gen/VehicleCatalog.h"

namespace isles {
namespace {

class Boarding : public ::testing::TestWithParam<VehicleModel> {
protected:
    void SetUp() override {
        Prefs::SetStore(&prefs);
        // Every model owned, so the enter key boards it instead of offering it for sale.
        for (const VehicleSpec& spec : VehicleCatalog::All()) prefs.SetInt(PrefsKeys::VehicleBought(spec.number), 1);
        world.engine().AddSystem(std::make_unique<PhysicsWorld>());
        world.engine().AddSystem(std::make_unique<NavigationSystem>());
        ASSERT_TRUE(testing::LoadGameSceneThroughLoading(world));
    }
    void TearDown() override { Prefs::SetStore(nullptr); }

    // Lowest height of the vehicle's root over `seconds` of play.
    float LowestOver(const GameObject& vehicle, float seconds) {
        float lowest = vehicle.transform().position().y;
        for (float t = 0; t < seconds; t += world.frameTime()) {
            world.Frames(1);
            lowest = std::min(lowest, vehicle.transform().position().y);
        }
        return lowest;
    }

    MemoryPrefsStore prefs;
    testing::TestWorld world;
};

TEST_P(Boarding, TheVehicleStaysAtItsRestHeight) {
    const VehicleSpec& spec = VehicleCatalog::Get(GetParam());
    GameObject* vehicle = world.scene().Find(spec.name);
    ASSERT_NE(vehicle, nullptr) << spec.name;
    auto* vm = vehicle->GetComponent<VehicleManagerOld>();
    ASSERT_TRUE(vm && vm->LeftDoor);
    Player* player = world.scene().FindWithTag("Player")->GetComponent<Player>();
    // The player walks up to the door; the vehicle settles where the world parked it.
    player->transform().SetPosition(vm->LeftDoor->position() + Vector3{0, 0.5f, 0});
    world.Seconds(1);
    const float rest = LowestOver(*vehicle, 2);
    ASSERT_EQ(player->TempVeh.get(), vehicle) << "beside the door of the " << spec.name;

    world.input().SetKey(Key::Y, true);
    world.Frames(1);
    world.input().SetKey(Key::Y, false);
    world.Frames(1);
    ASSERT_EQ(player->TheVehicle.get(), vehicle);
    EXPECT_GE(LowestOver(*vehicle, 5), rest - 0.15f) << spec.name << " sank after boarding";
    EXPECT_TRUE(player->InVehicle);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, Boarding,
                         ::testing::Values(VehicleModel::Hatchback, VehicleModel::StreetBike, VehicleModel::Truck,
                                           VehicleModel::Speedboat, VehicleModel::Seaplane, VehicleModel::PropPlane,
                                           VehicleModel::Helicopter),
                         [](const auto& info) {
                             std::string name = VehicleCatalog::Get(info.param).name;
                             std::erase(name, ' ');
                             return name;
                         });

}  // namespace
}  // namespace isles
