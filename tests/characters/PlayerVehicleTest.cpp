// Boarding and leaving vehicles: the long press, refusals, and entering while seated.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "characters/WeaponManager.h"
#include "engine/core/Input.h"
#include "vehicles/BikeController.h"

namespace isles::testing {
namespace {

// The flag is set once and the test never clears it, which stands for a button held all the time.
// The player boards, leaves again during the same hold, and must not board a second time although
// the car is still beside him.
TEST(PlayerVehicle, HoldingEnterBoardsOnceAndLeavesASecondLater) {
    PlayerScene s;
    GameObject* car = s.Vehicle("Car", {2, 1, 0});
    s.player->Weapons()->WhichWeapon = 1;
    s.world.Seconds(1.2f);
    ASSERT_EQ(s.player->TempVeh.get(), car) << "standing in the car's trigger";
    s.manager->EnterVehiclePressed = true;
    int boards = 0, leaves = 0;
    bool seated = false;
    for (int i = 0; i < 200; ++i) {  // four seconds with the button held
        s.world.Frames(1);
        const bool now = static_cast<bool>(s.player->TheVehicle);
        // Only changes are counted. A run of seated states such as 0, 1, 1, 0 adds one to boards
        // at the second frame and one to leaves at the fourth.
        boards += now && !seated;
        leaves += !now && seated;
        if (now && !seated) {
            EXPECT_TRUE(car->GetComponent<BoxCollider>()->enabled()) << "a driven vehicle stays solid";
            EXPECT_EQ(s.player->Weapons()->WhichWeapon, 0) << "the weapon is holstered";
            EXPECT_FLOAT_EQ(s.transition->TransitionTime, 3);
        }
        seated = now;
    }
    EXPECT_EQ(boards, 1);
    EXPECT_EQ(leaves, 1);
    EXPECT_FALSE(s.manager->EnterVehiclePressed) << "leaving clears the held flag";
    EXPECT_TRUE(car->GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(car->layer, 0);
    EXPECT_EQ(s.player->Weapons()->WhichWeapon, 1) << "the weapon comes back";
    EXPECT_FLOAT_EQ(s.transition->TransitionTime, 1);
}

// The car stands 30 m away, far outside its trigger's 4 m reach, so forced entry works without the
// player being near. The capsule turns into a trigger and gives no solid contact inside the car's
// own box.
TEST(PlayerVehicle, SeatedThePlayerRidesTheVehicleOnItsLayer) {
    PlayerScene s;
    GameObject* car = s.Vehicle("Car", {30, 1, 0});
    s.player->ForceEnterVehicle(*car);
    s.world.Frames(3);
    EXPECT_TRUE(s.player->InVehicle);
    EXPECT_EQ(car->layer, 11);
    EXPECT_EQ(car->transform().GetChild(0)->gameObject().layer, 11) << "the whole vehicle changes layer";
    EXPECT_EQ(s.model->gameObject().layer, 18) << "the seated model's layer";
    EXPECT_LT(Vector3::Distance(s.root().position(), car->transform().position()), 0.01f);
    EXPECT_TRUE(s.player->gameObject().GetComponent<CapsuleCollider>()->isTrigger());
}

TEST(PlayerVehicle, AnAIDrivenCarAndACrashedBikeRefuseBoarding) {
    PlayerScene s;
    GameObject* car = s.Vehicle("Car", {2, 1, 0});
    NPC* driver = s.world.scene().Create("Driver")->AddComponent<NPC>();
    driver->PrevCar = car;  // it came with the car, so it stays aboard
    car->GetComponent<VehicleManagerOld>()->AIDriver = driver;
    s.world.Seconds(1.2f);
    s.manager->EnterVehiclePressed = true;
    s.world.Seconds(0.5f);
    EXPECT_FALSE(s.player->TheVehicle) << "an AI driver is aboard";

    // The bike stands on the other side of the origin from the car, and the player is moved right
    // onto it.
    GameObject* bike = s.Vehicle("Bike", {-2, 1, 0});
    auto* ride = bike->AddComponent<BikeController>();
    ride->crashed = true;
    s.root().SetPosition({-2, 1, 0});
    s.world.Seconds(0.5f);
    s.manager->EnterVehiclePressed = true;
    s.world.Seconds(0.5f);
    EXPECT_FALSE(s.player->TheVehicle) << "the bike lies crashed";
    // Nothing sets the flag again after this line, so the press made while the bike was crashed is
    // still pending. Boarding now also shows that the crash, and not the player's position, was
    // the reason for the refusal.
    ride->crashed = false;
    s.world.Seconds(0.5f);
    EXPECT_EQ(s.player->TheVehicle.get(), bike);
}

TEST(PlayerVehicle, ForceEnterWhileSeatedReleasesTheFirstVehicle) {
    PlayerScene s;
    GameObject* first = s.Vehicle("First", {30, 1, 0});
    GameObject* second = s.Vehicle("Second", {-30, 1, 0});
    s.player->ForceEnterVehicle(*first);
    s.world.Frames(3);
    ASSERT_EQ(first->layer, 11);
    // The hand-over may let the old transition's time run down, so the later check accepts a lower
    // value and fails only if a new transition raises it.
    const float transitionBefore = s.transition->ShowTime;
    s.player->ForceEnterVehicle(*second);
    s.world.Frames(3);
    EXPECT_EQ(s.player->TheVehicle.get(), second);
    EXPECT_TRUE(first->GetComponent<BoxCollider>()->enabled()) << "the first vehicle is solid again";
    EXPECT_EQ(first->layer, 0) << "and no longer on the driven layer";
    EXPECT_TRUE(second->GetComponent<BoxCollider>()->enabled());
    EXPECT_LE(s.transition->ShowTime, transitionBefore) << "no transition for the hand-over";
}

// With two cars the valid indexes are 0 and 1. The stored 2 is just past the end and -3 is
// negative; both must board the first car without rewriting the stored value.
TEST(PlayerVehicle, ForceEnterTakesTheStoredStartCarAndTheFirstForAnIndexOutsideTheList) {
    struct Case {
        int stored;
        int boarded;
    };
    for (const Case& c : {Case{1, 1}, Case{0, 0}, Case{2, 0}, Case{-3, 0}}) {
        PlayerScene s;
        GameObject* cars[] = {s.Vehicle("First", {30, 1, 0}), s.Vehicle("Second", {-30, 1, 0})};
        s.shop->TheVehicles = {cars[0], cars[1]};
        // The key has to be written after the scene is built, because the scene's constructor
        // installs a new preferences store.
        Prefs::SetInt("StartVehicle", c.stored);
        s.world.Frames(1);
        s.player->ForceEnterVehicle();
        EXPECT_EQ(s.player->TheVehicle.get(), cars[c.boarded]) << "stored " << c.stored;
        EXPECT_EQ(Prefs::GetInt("StartVehicle"), c.stored) << "the stored key stays as it is";
    }
}

// The car stands where the long-press test finds it as TempVeh after the same 1.2 s, so creative
// mode is the only difference. With TempVeh empty, the press has nothing to board.
TEST(PlayerVehicle, CreativeModeClearsTheVehicleNextToThePlayer) {
    PlayerScene s;
    s.Vehicle("Car", {2, 1, 0});
    s.manager->IsCreative = true;
    s.world.Seconds(1.2f);
    EXPECT_FALSE(s.player->TempVeh);
    s.manager->EnterVehiclePressed = true;
    s.world.Seconds(0.5f);
    EXPECT_FALSE(s.player->TheVehicle);
}

}  // namespace
}  // namespace isles::testing
