/*
 * Drives the helicopter's engine, fuel, mass and control components through simulated time and
 * checks the numbers they reach, then does the same for ObjectSwitcher in a bare world. Each
 * helicopter test builds its own scene, sets any special values before the first frame, advances
 * by frames or seconds and reads the public state back. With the scene's step of 0.02 s, 50 frames
 * make one second, and many expected values and tolerances follow from that.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "helicopter/sim/ObjectSwitcher.h"
#include "helicopter/sim/RotorRotator.h"
#include "SimHelicopterScene.h"

using namespace isles;
using namespace isles::rotorwing;
using isles::testing::SimHeliScene;

TEST(SimSystems, EngineSpoolsUpLinearlyInThirtySecondsAndTheRotorFollows) {
    SimHeliScene s({0, 0, 0});
    // Must be cleared before the first frame, because an untouched engine is already running at
    // 100 after it.
    s.heli.engine->engineRunningAtLoad = false;
    s.world.Frames(1);
    ASSERT_FALSE(s.heli.engine->isEngineRunning());
    s.heli.engine->startEngine();
    // Half of the thirty seconds gives half of the full speed, 50. The actual speed trails the
    // calculated one, which is why it must still be lower here.
    s.world.Seconds(15);
    EXPECT_NEAR(s.heli.engine->calculatedEngineSpeed, 50, 0.5f);
    EXPECT_TRUE(s.heli.engine->engineIsStarting);
    EXPECT_LT(s.heli.engine->actualEngineSpeed, s.heli.engine->calculatedEngineSpeed);
    // The extra 0.1 s is five steps of margin, so rounding in the summed step times can't leave
    // the speed just short of 100.
    s.world.Seconds(15.1f);
    EXPECT_EQ(s.heli.engine->calculatedEngineSpeed, 100);
    EXPECT_FALSE(s.heli.engine->engineIsStarting);
    s.world.Seconds(8);
    EXPECT_GT(s.heli.engine->actualEngineSpeed, 99);
    EXPECT_GT(s.heli.rotor->getRotorSpeed(), 95);

    // The rotor runs down ten times slower than it spun up.
    s.heli.engine->stopEngine();
    s.world.Seconds(3);
    EXPECT_LT(s.heli.engine->actualEngineSpeed, 10);
    EXPECT_GT(s.heli.rotor->getRotorSpeed(), 60);
}

TEST(SimSystems, StartEngineDoesNothingWhileRunning) {
    SimHeliScene s;
    s.world.Frames(1);
    // The scene's engine is running after its first frame, so this call must neither restart the
    // spool-up nor reset the speed.
    s.heli.engine->startEngine();
    EXPECT_FALSE(s.heli.engine->engineIsStarting);
    EXPECT_EQ(s.heli.engine->calculatedEngineSpeed, 100);
}

TEST(SimSystems, TanksBurnInOrderAndAnEmptySystemStopsTheEngine) {
    SimHeliScene s({0, 0, 0}, 2.5f, 2);
    s.heli.fuel->burnRate = 36000;  // 10 lb/s
    s.world.Frames(1);
    auto& tanks = s.heli.fuel->fuelTanks;
    // Five seconds at 10 lb/s take 50 lb from the first tank's 100, and the second must stay full
    // meanwhile.
    s.world.Seconds(5);
    EXPECT_NEAR(tanks[0].fuelQuantity, 50, 0.5f);
    EXPECT_EQ(tanks[1].fuelQuantity, 100);
    // After 15 s in total 150 lb are gone: all of the first tank and half of the second.
    s.world.Seconds(10);
    EXPECT_EQ(tanks[0].fuelQuantity, 0);
    EXPECT_NEAR(tanks[1].fuelQuantity, 50, 0.6f);
    EXPECT_TRUE(s.heli.engine->isEngineRunning());
    // The remaining 50 lb last five seconds, and the sixth is margin for the engine to notice that
    // the fuel has run out.
    s.world.Seconds(6);
    EXPECT_EQ(tanks[1].fuelQuantity, 0);
    EXPECT_FALSE(s.heli.engine->isEngineRunning());
    EXPECT_EQ(s.heli.engine->calculatedEngineSpeed, 0);
    // Starting again with no fuel is undone at the next step.
    s.heli.engine->startEngine();
    s.world.Frames(2);
    EXPECT_FALSE(s.heli.engine->isEngineRunning());
}

TEST(SimSystems, NoTanksReadThousandPoundsThatNeverBurn) {
    SimHeliScene s;
    // The engine runs throughout, so a total that burned at all would have dropped below 1000 by
    // now.
    s.world.Seconds(5);
    EXPECT_EQ(s.heli.fuel->totalFuelRemaining(), 1000);
    EXPECT_EQ(s.heli.fuel->totalFuelCapacity(), 2000);
}

TEST(SimSystems, FuelBurnMovesTheCentreOfMassOncePerSecond) {
    SimHeliScene s({0, 0, 0}, 2.5f, 0);
    GameObject* tankMarker = s.world.scene().Create("Tank", &s.root->transform());
    tankMarker->transform().SetLocalPosition({0, 0, -4});
    // Replaces the empty tank list before the first frame with one full 500 lb tank, 4 m behind
    // the body origin, so its weight pulls the centre of mass towards negative z.
    s.heli.fuel->fuelTanks = {{500, 500, &tankMarker->transform()}};
    s.heli.fuel->burnRate = 180000;  // 50 lb/s
    s.world.Frames(1);
    const float before = s.body->centerOfMass().z;
    EXPECT_LT(before, -0.1f);
    // About 250 of the 500 lb burn here, which lightens the tail and lets the centre of mass move
    // forward.
    s.world.Seconds(5);
    EXPECT_GT(s.body->centerOfMass().z, before);
    // Weight is in pounds and body mass in kilograms, hence the division. The body is updated once
    // per second, so it may lag by one second's burn of 50 lb, and the tolerance of 60 lb covers
    // that.
    EXPECT_NEAR(s.body->mass, s.heli.body->totalWeight() / 2.2046225f, 60 / 2.2046225f);
}

TEST(SimSystems, KeysMoveTheSetPointsAndTheControlsFollowThem) {
    SimHeliScene s;
    s.world.Frames(1);
    s.world.input().SetKey(Key::LeftShift, true);
    // One second of holding the key raises the set point by 0.5, or 0.01 a frame, so the tolerance
    // of 0.011 allows for one frame more or less.
    s.world.Frames(50);
    s.world.input().SetKey(Key::LeftShift, false);
    s.world.Frames(1);
    EXPECT_NEAR(s.heli.controls->CollectiveFloat, 0.5f, 0.011f);
    s.world.input().SetKey(Key::LeftShift, true);
    // Another 200 frames would add 2, far past the end of the range, so the value has to stop at
    // exactly 1.
    s.world.Frames(200);
    EXPECT_EQ(s.heli.controls->CollectiveFloat, 1);
    s.world.input().SetKey(Key::LeftShift, false);
    s.world.input().SetKey(Key::Q, true);
    s.world.Frames(30);
    EXPECT_NEAR(s.heli.controls->PedalFloat, -0.3f, 0.011f);
    s.world.input().SetKey(Key::Q, false);
    // The set points change at once with the keys while the positions follow with a delay, so they
    // get two seconds to settle.
    s.world.Seconds(2);
    EXPECT_NEAR(s.heli.controls->collectivePosition, 1, 0.01f);
    EXPECT_NEAR(s.heli.controls->pedalsPosition, -0.3f, 0.01f);
}

TEST(SimSystems, ControllerTriggersAndSticksDriveTheHelicopterAxes) {
    SimHeliScene s;
    s.world.Frames(1);
    s.world.input().SetPadAxis(PadAxis::RightTrigger, 0.5f);
    s.world.input().SetPadAxis(PadAxis::RightY, 1);
    // Half a trigger moves the collective at half the key's rate: 20 frames of 0.005 give 0.1.
    s.world.Frames(20);
    EXPECT_NEAR(s.heli.controls->CollectiveFloat, 0.1f, 0.006f);
    EXPECT_EQ(s.world.input().GetAxis("Cyclic Y"), 1);
    EXPECT_GT(s.heli.controls->cyclicYPosition, 0.8f);
    // The stick must feed the helicopter's own axis without leaking into the general one.
    EXPECT_EQ(s.world.input().GetAxis("Vertical"), 0);
}

TEST(SimSystems, SwitchKeyCyclesSeveralObjectsAndTogglesASingleOne) {
    isles::testing::TestWorld w;
    std::vector<Ref<GameObject>> views;
    for (int i = 0; i < 3; ++i) views.emplace_back(w.scene().Create("View" + std::to_string(i)));
    auto* many = w.scene().Create("Many")->AddComponent<ObjectSwitcher>();
    many->objects = views;
    GameObject* lone = w.scene().Create("Lone");
    auto* one = w.scene().Create("One")->AddComponent<ObjectSwitcher>();
    one->objects = {lone};
    // The other switcher keeps its default key, so pressing C and pressing V act on separate
    // objects.
    one->switchKey = Key::V;
    w.Frames(1);
    std::vector<int> seen;
    // The active views are recorded before each press. Four single entries also prove that one
    // view is active at a time, since a second would lengthen the list.
    for (int press = 0; press < 4; ++press) {
        for (int i = 0; i < 3; ++i)
            if (views[i]->activeSelf()) seen.push_back(i);
        w.input().SetKey(Key::C, true);
        w.Frames(1);
        w.input().SetKey(Key::C, false);
        // A frame with the key up lets the next pass count as a new press.
        w.Frames(1);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
    // The lone object starts active, so the first press hides it and the second shows it again.
    for (bool expected : {false, true}) {
        w.input().SetKey(Key::V, true);
        w.Frames(1);
        w.input().SetKey(Key::V, false);
        w.Frames(1);
        EXPECT_EQ(lone->activeSelf(), expected);
    }
}
