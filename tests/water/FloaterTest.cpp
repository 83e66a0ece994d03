/*
 * Checks the floater's lift and its helm. Lift tests read the velocity or the resting place after
 * some physics steps; helm tests seat the player, set a slider or key, and read the engine power
 * and the last command sent to the boat. A table at the end covers how a seaplane swaps its wheel
 * and float colliders.
 */
#include <gtest/gtest.h>

#include "WaterScene.h"
#include "engine/physics/Physics.h"

using namespace isles;
using isles::testing::WaterScene;

namespace {

struct BuoyancyCase {
    float centreAboveWater;
    float expectedAcceleration;  // vertical, with gravity
};

class BuoyancyTable : public ::testing::TestWithParam<BuoyancyCase> {};

}  // namespace

// Lift equals weight × (1 - h / 2) for a centre h metres above the water and a float height of 2.
// One metre under gives 1.5 weights, so the net is half of g upwards; at 2 m and above only
// gravity is left.
TEST_P(BuoyancyTable, LiftFallsLinearlyToNothingAtFloatHeight) {
    const BuoyancyCase c = GetParam();
    WaterScene s;
    // The buoyancy centre sits 1 m below the origin, so the extra 1 puts it at exactly 5 +
    // centreAboveWater.
    Floater* f = s.Boat({0, 5 + c.centreAboveWater + 1, 0}, 2);
    f->waterLevel = 5;
    f->buoyancyCentreOffset = {0, -1, 0};
    s.world.Frames(1);
    // The boat starts at rest and one step lasts 0.02 s, so velocity over 0.02 is the
    // acceleration.
    EXPECT_NEAR(f->Rbdy->velocity.y / 0.02f, c.expectedAcceleration, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Floater, BuoyancyTable,
                         ::testing::Values(BuoyancyCase{0, 0},           // weight balanced at the surface
                                           BuoyancyCase{-1, 9.81f / 2},  // one and a half weights 1 m under
                                           BuoyancyCase{-2, 9.81f},      // twice the weight
                                           BuoyancyCase{1, -9.81f / 2},  // half way up
                                           BuoyancyCase{2, -9.81f},      // none at floatHeight
                                           BuoyancyCase{3, -9.81f}));    // none above it

TEST(Floater, DampedBoatSettlesWithItsCentreAtTheSurface) {
    WaterScene s;
    Floater* f = s.Boat({0, 3, 0}, 1.5f, 0.5f);
    s.world.Seconds(4);
    EXPECT_NEAR(f->transform().position().y, 0, 0.05f);
    EXPECT_LT(f->Rbdy->speed(), 0.05f);
    EXPECT_TRUE(f->InWater);
}

// A seated player and full throttle would drive a boat; IsCharacter alone must stop that while the
// lift goes on.
TEST(Floater, CharacterFloatsButIsNeverDriven) {
    WaterScene s;
    Floater* f = s.Boat({0, -0.5f, 0});
    f->IsCharacter = true;
    f->BoatThrotle = 1;
    s.Seat(f->gameObject());
    s.world.Frames(5);
    EXPECT_TRUE(f->InWater);
    EXPECT_FALSE(f->HasDriven);
    EXPECT_EQ(f->BoatEnginePower, 0);
}

namespace {

struct PowerCase {
    float start, slider;
    int steps;
    float expected;
};

class KeyboardPower : public ::testing::TestWithParam<PowerCase> {};

}  // namespace

// A slider of 0.5 adds 0.005 a step, so ten steps from 0 give 0.05. From -0.5 the first forward
// step only resets the power to 0 and the next two climb to 0.01. The command must carry the same
// power.
TEST_P(KeyboardPower, StepsByAHundredthOfTheSliderPerPhysicsStep) {
    const PowerCase c = GetParam();
    WaterScene s;
    Floater* f = s.Boat({0, 0, 0});
    s.Seat(f->gameObject());
    f->BoatEnginePower = c.start;
    f->BoatThrotle = c.slider;
    s.world.Frames(c.steps);
    EXPECT_NEAR(f->BoatEnginePower, c.expected, 1e-4f);
    EXPECT_NEAR(f->LastCommand.throttle, c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Floater, KeyboardPower,
                         ::testing::Values(PowerCase{0, 0.5f, 10, 0.05f},     // 0.005 per step
                                           PowerCase{0.99f, 0.5f, 10, 1},     // clamped at full
                                           PowerCase{-0.5f, 0.5f, 1, 0},      // forward from reverse resets
                                           PowerCase{-0.5f, 0.5f, 3, 0.01f},  // then climbs
                                           PowerCase{0.2f, -0.5f, 10, 0.15f}, // pulled back: falls
                                           PowerCase{-0.98f, -1, 10, -1}));   // clamped at full reverse

// The power neither climbs with the slider nor fades: without a player it stays at 0.3.
TEST(Floater, NoSeatedPlayerLeavesTheEngineAlone) {
    WaterScene s;
    Floater* f = s.Boat({0, 0, 0});
    f->BoatEnginePower = 0.3f;
    f->BoatThrotle = 1;
    s.world.Frames(5);
    EXPECT_EQ(f->BoatEnginePower, 0.3f);
    EXPECT_FALSE(f->HasDriven);
}

TEST(Floater, WreckedBoatGetsFullReverseWheneverDriven) {
    // The slider at 0 is included because a wreck must be driven in reverse even when the player
    // asks for nothing.
    for (float slider : {0.5f, 0.f}) {
        WaterScene s;
        Floater* f = s.Boat({0, 0, 0});
        f->gameObject().GetComponent<VehicleManagerOld>()->Health = 0;
        s.Seat(f->gameObject());
        f->BoatThrotle = slider;
        s.world.Frames(2);
        ASSERT_TRUE(f->HasDriven) << "slider " << slider;
        EXPECT_EQ(f->LastCommand.throttle, -1) << "slider " << slider;
    }
}

TEST(Floater, SteeringAxisTurnsRollAndYawTogether) {
    WaterScene s;
    Floater* f = s.Boat({0, 0, 0});
    s.Seat(f->gameObject());
    s.world.input().SetKey(Key::D, true);
    s.world.Seconds(0.5f);
    EXPECT_GT(f->LastCommand.yaw, 0.5f);
    EXPECT_EQ(f->LastCommand.roll, f->LastCommand.yaw);
    EXPECT_EQ(f->LastCommand.pitch, 0);
    EXPECT_EQ(f->LastCommand.throttle, 0);
}

TEST(Floater, SeaplaneHelmSteersOnTheWaterOnlyAndLeavesTheAirToTheFlightControls) {
    for (float height : {0.f, 20.f}) {
        WaterScene s;
        Floater* f = s.Boat({0, height, 0});
        f->IsPlane = true;
        // Without gravity the plane stays near 20 m for the half second, out of the water's reach.
        f->Rbdy->useGravity = false;
        s.Seat(f->gameObject());
        s.world.input().SetKey(Key::D, true);
        s.world.Seconds(0.5f);
        if (height > 0)
            EXPECT_FALSE(f->HasDriven) << "the helm would roll a seaplane in flight";
        else
            EXPECT_GT(f->LastCommand.yaw, 0.5f) << "on the water the helm steers";
    }
}

namespace {

struct SeaplaneCase {
    float height;
    bool wasInWater;
    bool air, water;
};

class SeaplaneColliders : public ::testing::TestWithParam<SeaplaneCase> {};

}  // namespace

// At 4 m the previous step decides: a plane that was in the water keeps its floats, one that was
// flying has its wheels. At 2 m the floats are on even though it was not in the water before.
TEST_P(SeaplaneColliders, SwitchByHeightAndThePreviousStep) {
    const SeaplaneCase c = GetParam();
    WaterScene s;
    GameObject* plane = s.world.scene().Create("Seaplane");
    plane->transform().SetPosition({0, c.height, 0});
    GameObject* air = s.world.scene().Create("Wheels", &plane->transform());
    GameObject* floats = s.world.scene().Create("Floats", &plane->transform());
    auto* f = plane->AddComponent<Floater>();
    f->IsPlane = true;
    f->AirColliders = {air};
    f->WaterColliders = {floats};
    // Set before the first frame, so that frame reads it as the state left by the step before.
    f->InWater = c.wasInWater;
    s.world.Frames(1);
    EXPECT_EQ(air->activeSelf(), c.air);
    EXPECT_EQ(floats->activeSelf(), c.water);
}

INSTANTIATE_TEST_SUITE_P(Floater, SeaplaneColliders,
                         ::testing::Values(SeaplaneCase{4, false, true, false},
                                           SeaplaneCase{4, true, false, true},  // just lifted off
                                           SeaplaneCase{2, false, false, true},
                                           SeaplaneCase{-0.5f, true, false, true}));
