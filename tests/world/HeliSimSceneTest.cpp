/*
 * Runs the helicopter scene in steps of 0.02 seconds and checks its flight plan, its wait on the
 * pad and how far a held stick can tilt it. Each test builds its own HeliSim, which adds the
 * physics system, fills the scene and runs one frame before it looks the helicopter up. The tests
 * then fly through axis overrides and read the result from the helicopter's components and
 * transform.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "helicopter/sim/EngineController.h"
#include "helicopter/sim/FlightControlsPositionController.h"
#include "helicopter/sim/FlightPlanController.h"
#include "support/TestWorld.h"
#include "world/scenes/HeliSimScene.h"

namespace isles {
namespace {

using namespace rotorwing;

// The simulation scene at the game's frame rate, with the helicopter as the scene builds it.
struct HeliSim {
    HeliSim() : world(0.02f) {
        world.engine().AddSystem(std::make_unique<PhysicsWorld>());
        BuildHeliSimScene(world.scene());
        world.Frames(1);
        heli = world.scene().Find("SimHelicopter");
    }
    testing::TestWorld world;
    GameObject* heli = nullptr;
};

TEST(HeliSimScene, FlightPlanHoldsTheSixWaypointsEndingByThePad) {
    HeliSim sim;
    const auto& plan = sim.heli->GetComponent<FlightPlanController>()->waypointTransforms;
    ASSERT_EQ(plan.size(), 6u);
    for (size_t i = 0; i < plan.size(); ++i) EXPECT_EQ(plan[i]->gameObject().name, "Waypoint" + std::to_string(i + 1));
    // Only the distance across the ground from the origin is measured; the waypoint's height is
    // free.
    const Vector3 last = plan.back()->position();
    EXPECT_LT(std::hypot(last.x, last.z), 50.f);
}

TEST(HeliSimScene, WaitsOnThePadWithTheEngineRunningUntilTheCollectiveRises) {
    HeliSim sim;
    sim.world.Seconds(1);  // down on the skids
    // The height is read after the settling second, so the drop onto the skids does not count as
    // drift.
    const float y = sim.heli->transform().position().y;
    sim.world.Seconds(10);
    EXPECT_TRUE(sim.heli->GetComponent<EngineController>()->engineRunning);
    EXPECT_NEAR(sim.heli->transform().position().y, y, 0.1f);
    sim.world.input().SetAxisOverride("Collective", 1);
    // 110 frames of 0.02 s hold the lever up for 2.2 seconds.
    sim.world.Frames(110);
    sim.world.input().SetAxisOverride("Collective", 0);
    sim.world.Seconds(5);
    EXPECT_GT(sim.heli->transform().position().y, y + 5);
}

// A key held on the cyclic settles at a firm tilt instead of rolling the aircraft over.
class HeldCyclic : public ::testing::TestWithParam<const char*> {};

TEST_P(HeldCyclic, FullStickSettlesAtABoundedTilt) {
    HeliSim sim;
    auto* body = sim.heli->GetComponent<Rigidbody>();
    body->MovePosition({0, 300, 0});
    auto* controls = sim.heli->GetComponent<FlightControlsPositionController>();
    controls->CollectiveFloat = controls->collectivePosition = -0.12f;  // about the hover
    sim.world.Seconds(3);
    sim.world.input().SetAxisOverride(GetParam(), 1);
    float steepest = 0;
    for (int i = 0; i < 600; ++i) {
        sim.world.Frames(1);
        // The up vector's y is the cosine of the tilt: 0.94 gives about 20 degrees. The clamp
        // keeps a rounding excess over 1 from turning acos into NaN.
        steepest = std::max(steepest, std::acos(std::clamp(sim.heli->transform().up().y, -1.f, 1.f)) * 57.29578f);
    }
    // The lower bound proves that the stick acts at all.
    EXPECT_GT(steepest, 12.f);
    EXPECT_LT(steepest, 30.f);
}

// Test names may not hold spaces, so character 7, the axis letter after "Cyclic ", picks the
// suffix.
INSTANTIATE_TEST_SUITE_P(HeliSimScene, HeldCyclic, ::testing::Values("Cyclic X", "Cyclic Y"),
                         [](const auto& info) { return std::string(info.param[7] == 'X' ? "Roll" : "Pitch"); });

}  // namespace
}  // namespace isles
