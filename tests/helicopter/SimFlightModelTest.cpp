/*
 * Checks the simulated helicopter's flight model, both by calling single force laws and by flying
 * it for some seconds. HoverCollective inverts the lift law, and the hover tests pass its answer
 * to SimHeliScene::Running and watch whether the helicopter holds or climbs. Tests that read the
 * mass, ground effect, rotor efficiency or drag directly run one frame first; where they need a
 * velocity they set it after that frame, so the frame cannot change it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "helicopter/sim/SimUnits.h"
#include "SimHelicopterScene.h"

using namespace isles;
using namespace isles::rotorwing;
using isles::testing::SimHeliScene;

namespace {

// The collective whose lift, by the lift law at full engine speed, carries the weight.
float HoverCollective(const FlightControlsPhysicsController& p, float kilograms) {
    // Lift runs in a straight line from minimumLift at -1 to maximumLift at 1. For 5058 lb, or
    // 2294 kg, the weight is about 22507 N; with limits of 13000 and 26500 that is 0.704 of the
    // span, a collective of 0.41. A weight outside the limits gives a result beyond -1 or 1.
    const float weight = kilograms * 9.81f;
    return 2 * (weight - p.minimumLift) / (p.maximumLift - p.minimumLift) - 1;
}

struct HoverCase {
    float cargoPounds;
    int tanks;
};
class HoverTable : public ::testing::TestWithParam<HoverCase> {};

}  // namespace

TEST_P(HoverTable, HoverCollectiveHoldsTheHelicopterLevelInTheAir) {
    const HoverCase c = GetParam();
    SimHeliScene s({0, 200, 0}, 2.5f, c.tanks);
    s.heli.body->cargoWeight = c.cargoPounds;
    s.world.Frames(1);
    s.heli.body->computeCenterOfMass();
    const float collective = HoverCollective(*s.heli.physics, s.body->mass);
    ASSERT_GT(collective, -1);
    ASSERT_LT(collective, 1);
    s.Running(collective);
    // Any speed gathered so far is cleared, so that drift from 200 m comes from lift and weight
    // not matching.
    s.body->velocity = {};
    s.world.Seconds(10);
    EXPECT_NEAR(s.body->velocity.y, 0, 0.15f) << "collective " << collective;
    EXPECT_NEAR(s.root->transform().position().y, 200, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(SimFlightModel, HoverTable,
                         ::testing::Values(HoverCase{500, 0},    // default loads, no tanks: 5058 lb
                                           HoverCase{0, 2},      // light, two 100-lb tanks
                                           HoverCase{1500, 2}));

TEST(SimFlightModel, DefaultLoadsGiveTheDocumentedMass) {
    SimHeliScene s;
    s.world.Frames(1);
    EXPECT_NEAR(s.heli.body->totalWeight(), 5058, 1e-3f);
    EXPECT_NEAR(s.body->mass, 5058 / 2.2046225f, 0.05f);
}

TEST(SimFlightModel, LiftLawSpansMinimumToMaximumWithTheCollective) {
    for (auto [collective, lift] : {std::pair{-1.f, 13000.f}, {0.f, 19750.f}, {1.f, 26500.f}}) {
        SimHeliScene s;
        s.Running(collective);
        s.heli.physics->processMainRotorForces(1);
        EXPECT_NEAR(s.heli.physics->desiredLift, lift, 0.5f) << collective;
    }
}

namespace {

struct GroundEffectCase {
    float diameters;     // hub height in rotor diameters
    float percentOfLift;  // expected extra lift
};
class GroundEffectTable : public ::testing::TestWithParam<GroundEffectCase> {};

}  // namespace

TEST_P(GroundEffectTable, GroundEffectAddsLiftBelowOneDiameterAndNothingAbove) {
    const GroundEffectCase c = GetParam();
    const float hub = 2.5f;
    // Puts the rotor hub, not the root, at the wanted height for a rotor 10.2 m across: 0.25
    // diameters is 2.55 m, which less the 2.5 m hub height leaves the root at 0.05 m.
    SimHeliScene s({0, c.diameters * 10.2f - hub, 0}, hub);
    s.world.Frames(1);
    EXPECT_NEAR(s.heli.physics->groundEffectLift(20000) / 20000 * 100, c.percentOfLift, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(SimFlightModel, GroundEffectTable,
                         ::testing::Values(GroundEffectCase{0.25f, 16.5f}, GroundEffectCase{0.5f, 5.7f},
                                           GroundEffectCase{1.0f, 0.67f}, GroundEffectCase{2.5f, 0}));

TEST(SimFlightModel, GroundEffectIsOffWithoutTerrainLayers) {
    SimHeliScene s({0, 0.5f, 0});
    s.heli.physics->terrainLayers = 0;
    s.world.Frames(1);
    EXPECT_EQ(s.heli.physics->groundEffectLift(20000), 0);
}

TEST(SimFlightModel, HoverCollectiveClimbsInGroundEffect) {
    // The same collective that holds height at 200 m lifts the helicopter off a low hover.
    SimHeliScene s({0, 1.5f, 0});
    s.world.Frames(1);
    s.Running(HoverCollective(*s.heli.physics, s.body->mass));
    s.world.Seconds(2);
    EXPECT_GT(s.body->velocity.y, 0.3f);
}

namespace {

struct VortexCase {
    float feetPerMinute, knots, efficiency;
};
class VortexRingTable : public ::testing::TestWithParam<VortexCase> {};

}  // namespace

TEST_P(VortexRingTable, VortexRingLossInFastVerticalDescentAtLowForwardSpeed) {
    const VortexCase c = GetParam();
    SimHeliScene s;
    s.world.Frames(1);
    s.body->velocity = {0, c.feetPerMinute / 196.85f, c.knots / 1.94384f};
    EXPECT_NEAR(s.heli.physics->rotorEfficiency(), c.efficiency, 2e-3f);
}

// Up to 700 ft/min of descent nothing is lost; one more drops the efficiency to about a half. It
// then falls to 0.375 at 1400 and 0.25 at 2800, where it stays. Forward speed wins it back: at
// 1400 ft/min, 15 knots gives 0.5625 and 30 knots the full 1.
INSTANTIATE_TEST_SUITE_P(SimFlightModel, VortexRingTable,
                         ::testing::Values(VortexCase{-600, 0, 1}, VortexCase{-700, 0, 1}, VortexCase{-701, 0, 0.4998f},
                                           VortexCase{-1400, 0, 0.375f}, VortexCase{-2100, 0, 0.3125f},
                                           VortexCase{-2800, 0, 0.25f}, VortexCase{-5000, 0, 0.25f},
                                           VortexCase{-1400, 15, 0.5625f}, VortexCase{-1400, 30, 1},
                                           VortexCase{500, 0, 1}));

TEST(SimFlightModel, DescendingFastCutsTheLiftTheCollectiveAsks) {
    SimHeliScene s;
    s.Running(0.5f);
    const float steady = s.heli.physics->desiredLift;
    s.body->velocity = {0, -2000 / 196.85f, 0};
    s.world.Frames(1);
    // At 2000 ft/min the efficiency lies between 0.375 and 0.25, at about 0.32, which leaves the
    // desired lift under 0.4 of the steady value.
    EXPECT_LT(s.heli.physics->desiredLift, steady * 0.4f);
    EXPECT_LT(s.heli.physics->actualLift, steady);
}

TEST(SimFlightModel, CentredCyclicKeepsTheAttitudeAndForwardCyclicFliesForward) {
    SimHeliScene level;
    level.Running(0.4f);
    level.world.Seconds(3);
    EXPECT_NEAR(SignedAngle(level.root->transform().eulerAngles().x), 0, 0.5f);
    EXPECT_NEAR(SignedAngle(level.root->transform().eulerAngles().z), 0, 0.5f);

    SimHeliScene forward;
    forward.Running(0.4f);
    forward.world.input().SetAxisOverride("Cyclic Y", 0.3f);
    forward.world.Seconds(3);
    EXPECT_GT(SignedAngle(forward.root->transform().eulerAngles().x), 5);  // nose down
    EXPECT_GT(forward.body->velocity.z, 2);
}

TEST(SimFlightModel, TailRotorWithoutMarkerIsAPureYawTorque) {
    SimHeliScene s;
    s.Running(0.4f);
    s.heli.controls->PedalFloat = s.heli.controls->pedalsPosition = 1;
    s.world.Seconds(1);
    EXPECT_GT(s.body->angularVelocity.y, 0.05f);
    // A side force at the tail would push the helicopter along x as well as turn it; here only the
    // yaw rate may grow.
    EXPECT_NEAR(s.body->velocity.x, 0, 0.05f);
}

TEST(SimFlightModel, DragOpposesEachVelocityComponent) {
    SimHeliScene s;
    s.world.Frames(1);
    // Drag grows with the square of the speed: 0.15 * 12.5 * 0.5 * 1.225 times 10 squared is about
    // 114.8.
    EXPECT_NEAR(s.heli.body->dragForce(10, {0.15f, 12.5f}, 0), 0.15f * 12.5f * 0.5f * 1.225f * 100, 1e-3f);
    s.heli.engine->engineRunning = false;
    s.heli.engine->actualEngineSpeed = 0;
    s.body->velocity = {0, 0, 30};
    // With the engine stopped and gravity off, drag is left to slow the body, and it must not
    // reverse it.
    s.body->useGravity = false;
    s.world.Seconds(1);
    EXPECT_LT(s.body->velocity.z, 30);
    EXPECT_GT(s.body->velocity.z, 0);
}
