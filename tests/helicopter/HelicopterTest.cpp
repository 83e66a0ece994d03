/*
 * Steps an arcade helicopter over a flat ground box and checks its engine force, lift, controls
 * and rotor speeds. HeliScene builds the world and configures the helicopter; the tests then set
 * the driver, slider, keys or force and run frames before reading the results. Two tables pin down
 * lift and force case by case. The long flight test goes through take-off, hover, turn and forward
 * flight in order, each stage starting from the state the last one left.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "helicopter/HeliRotorController.h"
#include "helicopter/HelicopterController.h"
#include "helicopter/ArcadeHelicopterSetup.h"
#include "support/TestWorld.h"
#include "vehicles/VehicleManagerOld.h"

using namespace isles;

namespace {

// One fixed step of 0.02 s per frame, a ground plane at y = 0 and one helicopter.
struct HeliScene {
    // The ground box is 1 m high and centred at -0.5, which puts its top at y = 0. The
    // helicopter's box reaches 0.75 m below its centre, so the default height of 0.76 starts it 1
    // cm clear.
    explicit HeliScene(Vector3 at = {0, 0.76f, 0}) : world(0.02f) {
        world.engine().AddSystem(std::make_unique<PhysicsWorld>());
        GameObject* ground = world.scene().Create("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
        GameObject* root = world.scene().Create("Heli");
        root->transform().SetPosition(at);
        root->AddComponent<BoxCollider>()->SetSize({2, 1.5f, 6});
        body = root->AddComponent<Rigidbody>();
        heli = ConfigureArcadeHelicopter(*root);
    }
    void Key(isles::Key k, bool down) { world.input().SetKey(k, down); }
    float ForwardSpeed() const { return Vector3::Dot(body->velocity, body->transform().forward()); }

    isles::testing::TestWorld world;
    Rigidbody* body = nullptr;
    HelicopterController* heli = nullptr;
};

struct LiftCase {
    float height, force, expectedAcceleration;
};
class LiftTable : public ::testing::TestWithParam<LiftCase> {};

}  // namespace

TEST_P(LiftTable, LiftFadesToNothingAtEffectiveHeight) {
    const LiftCase c = GetParam();
    HeliScene s({0, c.height, 0});
    s.heli->HasDriver = true;
    s.heli->IsOnGround = false;
    s.heli->SetEngineForce(c.force);
    s.Key(Key::LeftShift, true);  // no pull of the force towards 5
    s.world.Frames(1);
    EXPECT_NEAR(s.heli->EngineForce(), c.force, 1e-4f);
    // The body starts at rest, so its speed after one step over 0.02 s is the acceleration,
    // gravity included.
    EXPECT_NEAR(s.body->velocity.y / 0.02f, c.expectedAcceleration, 0.05f);
}

// Lift is the force times 1 - height / 100, and 49.05 of lift balances the weight. At 50 m half
// the force counts, so 98.1 hovers and 49.05 leaves half of gravity. At 150 m the factor would be
// -0.5, but lift stops at 0 rather than pulling down.
INSTANTIATE_TEST_SUITE_P(Helicopter, LiftTable,
                         ::testing::Values(LiftCase{0.76f, 49.05f * 1.0f / (1 - 0.0076f), 0},  // hover near the ground
                                           LiftCase{50, 98.1f, 0},                            // hover at 50 m
                                           LiftCase{50, 49.05f, -9.81f / 2},
                                           LiftCase{100, 200, -9.81f},                        // no lift at 100 m
                                           LiftCase{150, 200, -9.81f}));

namespace {

struct ForceCase {
    float slider;
    bool shift;
    float start;
    int steps;
    float expected;
};
class EngineForceTable : public ::testing::TestWithParam<ForceCase> {};

}  // namespace

// A step first brings the force into 10 to 200, then adds the slider's change and, without shift,
// takes 0.02 off: 20 becomes 21, then 20.98. The result is not bounded again, so 201 and 8 can be
// read back.
TEST_P(EngineForceTable, SliderStepsTheForceWithinItsBounds) {
    const ForceCase c = GetParam();
    HeliScene s({0, 60, 0});
    s.heli->HasDriver = true;
    s.heli->SliderValue = c.slider;
    s.heli->SetEngineForce(c.start);
    s.Key(Key::LeftShift, c.shift);
    s.world.Frames(c.steps);
    EXPECT_NEAR(s.heli->EngineForce(), c.expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Helicopter, EngineForceTable,
    ::testing::Values(ForceCase{1, true, 20, 3, 23},          // +1 per step
                      ForceCase{1, false, 20, 1, 20.98f},     // less the pull towards 5
                      ForceCase{-1, true, 20, 2, 16},         // -2 per step
                      ForceCase{-1, true, 10, 1, 8},          // never below 10 - 2 within a step
                      ForceCase{-1, true, 10, 5, 8},          // raised to 10 again before each step
                      ForceCase{0, true, 3, 1, 10},           // below 10 raised to 10
                      ForceCase{1, true, 250, 1, 201},        // capped at 200 before the step
                      ForceCase{0, false, 5, 1, 10 - 0.02f}));

TEST(Helicopter, ParkedOnTheGroundStaysStillAndInTheAirDriftsTowardsFive) {
    HeliScene ground;
    ground.heli->SetEngineForce(80);
    ground.world.Frames(3);
    EXPECT_EQ(ground.heli->EngineForce(), 0);

    HeliScene air({0, 60, 0});
    air.heli->IsOnGround = false;
    air.heli->SetEngineForce(80);
    air.world.Frames(1);
    // The 80 is dropped rather than run down: 0.1 is what a start from 0 gives when moved a
    // fiftieth of the way to 5.
    EXPECT_NEAR(air.heli->EngineForce(), 0.1f, 1e-4f);
}

TEST(Helicopter, WreckedHelicopterIsParkedEvenWithADriver) {
    HeliScene s({0, 60, 0});
    s.heli->gameObject().AddComponent<VehicleManagerOld>()->Health = 0;
    s.heli->HasDriver = true;
    s.heli->SliderValue = 1;
    s.heli->hMove = {0.5f, 0.5f};
    s.world.Frames(1);
    // In a working helicopter the driver's full slider would give about 11 here: raised to 10,
    // plus 1, less 0.02.
    EXPECT_LT(s.heli->EngineForce(), 1);
    EXPECT_EQ(s.heli->hMove, Vector2(0, 0));
}

TEST(Helicopter, LiftsOffHoversTurnsAndFliesForwardButNeverBackwards) {
    HeliScene s;
    s.heli->HasDriver = true;
    s.world.Seconds(0.5f);
    ASSERT_TRUE(s.heli->IsOnGround);

    // On the ground the stick does nothing.
    s.Key(Key::W, true);
    s.world.Seconds(0.2f);
    EXPECT_EQ(s.heli->hMove.y, 0);
    s.Key(Key::W, false);

    s.heli->SliderValue = 1;
    s.world.Seconds(2);
    EXPECT_FALSE(s.heli->IsOnGround);
    EXPECT_GT(s.body->position().y, 3);

    // Hover: hold the force that balances the weight at this height.
    s.heli->SliderValue = 0;
    s.Key(Key::LeftShift, true);
    const float h = s.body->position().y;
    // The lift law solved for the force: at 20 m, for example, 49.05 / 0.8 is about 61.3. The
    // climb speed is cleared next, or it would carry the helicopter away from h.
    s.heli->SetEngineForce(49.05f / (1 - h / s.heli->EffectiveHeight));
    s.body->velocity = Vector3::zero();
    s.world.Seconds(0.5f);
    EXPECT_NEAR(s.body->position().y, h, 0.3f);

    const float yaw0 = s.body->transform().eulerAngles().y;
    s.Key(Key::E, true);
    s.world.Seconds(1);
    s.Key(Key::E, false);
    EXPECT_GT(Mathf::DeltaAngle(yaw0, s.body->transform().eulerAngles().y), 5);

    s.Key(Key::W, true);
    s.world.Seconds(1.5f);
    s.Key(Key::W, false);
    EXPECT_GT(s.heli->hMove.y, 0.5f);
    EXPECT_GT(s.ForwardSpeed(), 3);
    EXPECT_GT(s.heli->hTilt.y, 1) << "the nose dips forward";

    // Forward speed left from the stage before would hide any backward thrust.
    s.body->velocity = Vector3::zero();
    s.Key(Key::S, true);
    s.world.Seconds(1.5f);
    EXPECT_LT(s.heli->hMove.y, 0);
    EXPECT_GT(s.ForwardSpeed(), -0.5f) << "no backward thrust";
}

TEST(HeliRotor, TailSpinsAtHalfTheMainSpeedUpToTheCap) {
    HeliScene s;
    // Main speed is 80 per unit of force and tail speed 40, each capped at 3000 on its own. At 50
    // the main rotor's 4000 is cut to 3000, while the tail gets half of the uncut value, 2000.
    const struct {
        float force, main, tail;
    } cases[] = {{0, 0, 0}, {20, 1600, 800}, {50, 3000, 2000}, {200, 3000, 3000}};
    for (const auto& c : cases) {
        s.heli->SetEngineForce(c.force);
        EXPECT_EQ(s.heli->MainRotorController->RotarSpeed(), c.main) << c.force;
        EXPECT_EQ(s.heli->SubRotorController->RotarSpeed(), c.tail) << c.force;
    }
    auto* rotor = s.world.scene().Create("Rotor")->AddComponent<HeliRotorController>();
    rotor->SetRotarSpeed(4000);
    EXPECT_EQ(rotor->RotarSpeed(), 3000);
    rotor->SetRotarSpeed(900);
    s.world.Frames(25);  // 0.5 s: 450 degrees
    EXPECT_NEAR(rotor->rotateDegree, 90, 0.5f);
    EXPECT_NEAR(rotor->transform().localEulerAngles().y, 90, 0.5f);
}
