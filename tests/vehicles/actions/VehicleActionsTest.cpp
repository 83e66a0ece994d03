// The paid vehicle actions, the nitro push, the boost flame and the damage smoke.
#include <gtest/gtest.h>

#include "../drive/VehicleFixture.h"
#include "common/CoinBalance.h"
#include "engine/core/Time.h"
#include "vehicles/BoostManager.h"
#include "vehicles/VehicleHealthEffects.h"
#include "vehicles/VehicleNitro.h"

namespace isles {
namespace {

using testing::VehicleScene;

// One car at the origin with nobody in it; a test that needs a driver calls Seat itself. The two
// frames let the first updates pass before a test changes anything.
struct ActionScene : VehicleScene {
    ActionScene(float frameTime = 1.f / 60.f) : VehicleScene(frameTime) {
        car = &Car("Car", {0, 0.1f, 0});
        world.Frames(2);
    }
    VehicleManagerOld* car;
};

TEST(VehicleActions, RepairAtTheBalanceBoundaryChargesOnceOrOffersTheVideo) {
    // A repair costs 10000: 9999 is one coin short, 10000 is spent to the last coin, and 25000
    // ends at 15000, not 5000, although FixCar is called twice with a driver.
    struct Case {
        int balance;
        bool repaired;
        int left;
    } cases[] = {{9999, false, 9999}, {10000, true, 0}, {25000, true, 15000}};
    for (const Case& c : cases) {
        ActionScene s;
        s.manager->FreeFixUi = s.scene().Create("FreeFix");
        // Hidden first, so finding it active at the end proves that a refused repair showed it.
        s.manager->FreeFixUi->SetActive(false);
        // The check on foot expects exactly c.balance, so the balance has to start from zero in
        // each new scene.
        CoinBalance::Add(c.balance);
        s.car->Health = 100;
        s.manager->FixCar();
        EXPECT_EQ(CoinBalance::Get(), c.balance) << "nothing is charged on foot";
        EXPECT_EQ(s.car->Health, 100);
        s.Seat(*s.car);
        s.manager->FixCar();
        // No frame passes between the two calls. After a paid repair FixTimestamp already lies
        // ahead of the clock, and this call must change nothing.
        s.manager->FixCar();
        EXPECT_EQ(CoinBalance::Get(), c.left) << c.balance;
        EXPECT_EQ(s.car->Health, c.repaired ? s.car->MaxHealth : 100) << c.balance;
        EXPECT_EQ(s.manager->FreeFixUi->activeSelf(), !c.repaired) << c.balance;
        EXPECT_EQ(s.manager->FixTimestamp > Time::time(), c.repaired) << c.balance;
    }
}

TEST(VehicleActions, BoostAtTheBalanceBoundaryAndItsCooldownTimeline) {
    // One coin below the price of 3000 and exactly on it.
    for (int balance : {2999, 3000}) {
        ActionScene s;
        CoinBalance::Add(balance);
        s.manager->BoostVehicle();
        EXPECT_EQ(CoinBalance::Get(), balance) << "nothing is charged on foot";
        s.Seat(*s.car);
        s.manager->BoostVehicle();
        EXPECT_EQ(CoinBalance::Get(), balance - (balance >= 3000 ? 3000 : 0));
        EXPECT_EQ(s.manager->BoostTimestamp > Time::time(), balance >= 3000);
    }
    ActionScene s;
    // The coins go 9000, 6000 after the paid boost, still 6000 after the free one at 1 s, and 3000
    // once the cooldown is over.
    CoinBalance::Add(9000);
    s.Seat(*s.car);
    const float start = Time::time();
    s.manager->BoostVehicle();
    s.world.Seconds(1);
    EXPECT_TRUE(s.manager->IsBoosting);
    // A pickup during the paid boost starts a free one at once.
    s.manager->CollectibleBoost = true;
    s.manager->BoostVehicle();
    EXPECT_EQ(CoinBalance::Get(), 6000);
    EXPECT_NEAR(s.manager->BoostTimestamp, Time::time() + 2, 1e-3);
    // The free boost ends at start + 3; the cooldown runs 10 s after that.
    s.world.Seconds(start + 12.5f - Time::time());
    EXPECT_FALSE(s.manager->IsBoosting);
    s.manager->BoostVehicle();
    EXPECT_EQ(CoinBalance::Get(), 6000) << "still cooling down";
    // The cooldown ends at start + 13, so the tries at 12.5 and 13.2 lie on either side. Both
    // waits are taken from start, which keeps the overrun of earlier waits from adding up.
    s.world.Seconds(start + 13.2f - Time::time());
    s.manager->BoostVehicle();
    EXPECT_EQ(CoinBalance::Get(), 3000);
}

TEST(VehicleActions, ResetUpsideLiftsAndClearsOnlyTheRoll) {
    ActionScene s;
    s.Seat(*s.car);
    Transform& t = s.car->transform();
    // Roll 180 puts the car on its roof with the pitch at -15. After the reset y goes from 1 to 3,
    // and with no roll left the up vector leans by the pitch alone, hence cos(15 degrees). No
    // frame runs in between, so gravity cannot blur the numbers.
    t.SetPositionAndRotation({5, 1, 5}, Quaternion::Euler(-15, 40, 180));
    s.manager->ResetUpside();
    const Vector3 e = t.eulerAngles();
    EXPECT_NEAR(t.position().y, 3, 1e-4);
    EXPECT_NEAR(Vector3::Dot(t.up(), Vector3::up()), std::cos(15 * Deg2Rad), 1e-3) << "upright, nose still down";
    EXPECT_NEAR(Mathf::DeltaAngle(e.z, 0), 0, 1e-2);
    EXPECT_NEAR(Mathf::DeltaAngle(e.y, 40), 0, 1e-2);
}

// A vehicle floating free of ground and gravity, pushed by a 2-second free boost.
float BoostedSpeed(float frameTime) {
    VehicleScene s(frameTime);
    VehicleManagerOld& car = s.Car("Car", {0, 50, 0});
    // Without gravity and body drag the final speed is the sum of the pushes, apart from what the
    // manager takes off.
    car.rbdy->useGravity = false;
    car.rbdy->drag = 0;
    s.world.Frames(2);
    s.Seat(car);
    s.manager->CollectibleBoost = true;
    s.manager->BoostVehicle();
    // Outlasts the 2 s boost, so all of its pushes are in before the speed is read.
    s.world.Seconds(3);
    return car.rbdy->speed();
}

// 120 pushes in 2 s are 60 a second at either frame rate. One push per frame would give 480
// pushes, about 72 m/s, at 240 frames per second.
TEST(VehicleNitro, ABoostPushesTheSameAt60And240FramesPerSecond) {
    const float at60 = BoostedSpeed(1.f / 60.f);
    const float at240 = BoostedSpeed(1.f / 240.f);
    // 120 pushes of 0.15 m/s, less the manager's light drag.
    EXPECT_NEAR(at60, 120 * 0.15f, 1.2f);
    // Leaves room for two pushes of 0.15 more or less where the boost starts and ends.
    EXPECT_NEAR(at240, at60, 0.31f);
}

TEST(VehicleNitro, TheKeyPushesOnlyTheSeatedVehicleBelowItsTopSpeed) {
    VehicleScene s(1.f / 60.f);
    VehicleManagerOld& seated = s.Car("Seated", {0, 50, 0});
    VehicleManagerOld& parked = s.Car("Parked", {20, 50, 0});
    for (VehicleManagerOld* v : {&seated, &parked}) v->rbdy->useGravity = false;
    s.world.Frames(2);
    s.Seat(seated);
    s.input().SetKey(Key::N, true);
    s.world.Frames(1);
    // The key is down for a single frame, and the speed after two more is still that of one push,
    // 0.15.
    s.input().SetKey(Key::N, false);
    s.world.Frames(2);
    EXPECT_NEAR(seated.rbdy->speed(), 0.15f, 0.02f);
    EXPECT_NEAR(parked.rbdy->speed(), 0, 1e-4);
    // Puts the car above its top speed. The frame after it lets the manager act on that speed
    // before the reference is taken, and the key press must then add nothing.
    seated.rbdy->velocity = seated.transform().forward() * 60;
    s.world.Frames(1);
    const float before = seated.rbdy->speed();
    s.input().SetKey(Key::N, true);
    s.world.Frames(1);
    s.input().SetKey(Key::N, false);
    s.world.Frames(1);
    EXPECT_LE(seated.rbdy->speed(), before + 0.01f) << "no push above the top speed";
}

TEST(VehicleEffects, SmokeLevelsByHealthAndTheFlameGoesOutWithTheDriver) {
    // Health is out of 1000 and passed as a fraction; -1 stands for no smoke. An edge belongs to
    // the healthier level: 800 is still clear and 200 still level 1, while 799 and 199 move on by
    // one. Health below zero stays at the last level.
    struct Case {
        float health;
        int effect;
    } cases[] = {{1000, -1}, {800, -1}, {799, 0}, {500, 0}, {200, 1}, {199, 2}, {-50, 2}};
    for (const Case& c : cases) EXPECT_EQ(VehicleHealthEffects::EffectFor(c.health / 1000), c.effect) << c.health;

    ActionScene s;
    auto* smoke = s.car->gameObject().GetComponentInChildren<VehicleHealthEffects>(true);
    ASSERT_NE(smoke, nullptr);
    // 300 falls in level 1. Levels 0 and 2 must be off, so the effects replace each other and do
    // not pile up.
    s.car->Health = 300;
    s.world.Frames(1);
    EXPECT_FALSE(smoke->TheEffects[0]->activeSelf());
    EXPECT_TRUE(smoke->TheEffects[1]->activeSelf());
    EXPECT_FALSE(smoke->TheEffects[2]->activeSelf());

    auto* flame = s.car->gameObject().GetComponentInChildren<BoostManager>(true);
    ASSERT_NE(flame, nullptr);
    s.Seat(*s.car);
    s.manager->CollectibleBoost = true;
    s.manager->BoostVehicle();
    // Three frames are 0.05 s of a 2 s boost, so the flame going out below is due to the driver
    // leaving and not to the boost running out.
    s.world.Frames(3);
    EXPECT_TRUE(flame->Holder->activeSelf());
    s.Leave(*s.car);
    s.world.Frames(1);
    EXPECT_FALSE(flame->Holder->activeSelf()) << "out at once, mid-boost";
}

}  // namespace
}  // namespace isles
