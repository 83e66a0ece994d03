/*
 * Checks when a floating body enters and leaves water, and the force it gets there. The first test
 * uses a real water volume and its contacts. The table sets the in-water state by hand and runs
 * two frames, since the force of one step uses the depth measured in the frame before.
 */
#include <gtest/gtest.h>

#include "WaterScene.h"
#include "engine/core/Time.h"
#include "water/Floatable.h"
#include "water/WaterSetup.h"

using namespace isles;
using isles::testing::WaterScene;

TEST(Floatable, LeavesTheWaterATenthOfASecondAfterTheLastContact) {
    WaterScene s;
    GameObject* sea = s.world.scene().Create("Sea");
    sea->transform().SetPosition({0, -5, 0});
    ConfigureWaterVolume(*sea, {20, 10, 20});
    Rigidbody* crate = s.Body("Crate", {0, -1, 0}, 5);
    crate->drag = 0.5f;
    auto* f = crate->gameObject().AddComponent<Floatable>();
    s.world.Frames(5);
    ASSERT_TRUE(f->InWater);
    EXPECT_FALSE(crate->useGravity);
    EXPECT_EQ(f->WaterBody.get(), sea);
    // WaterHeight is the crate's height at entry, not the surface at 0.
    EXPECT_NEAR(f->WaterHeight, -1, 0.01f);

    crate->drag = 3;  // what a vehicle manager might have set meanwhile
    crate->transform().SetPosition({0, 20, 0});
    s.world.Seconds(0.06f);
    EXPECT_FALSE(crate->useGravity) << "still counted in water";
    s.world.Seconds(0.1f);
    EXPECT_FALSE(f->InWater);
    EXPECT_TRUE(crate->useGravity);
    // Leaving restores the 0.5 from before entry, not the 3 set meanwhile.
    EXPECT_EQ(crate->drag, 0.5f);
}

namespace {

struct DepthCase {
    float depthBelowEntry;
    float expectedVelocity;  // after one step, 1 kg body
};

class WaterForceTable : public ::testing::TestWithParam<DepthCase> {};

}  // namespace

TEST_P(WaterForceTable, PushesDownHarderNearTheEntryHeightButBounded) {
    const DepthCase c = GetParam();
    WaterScene s;
    Rigidbody* body = s.Body("Ball", {0, 0, 0}, 1);
    auto* f = body->gameObject().AddComponent<Floatable>();
    f->InWater = true;
    // A last contact far in the future keeps the body in water with no volume in the scene.
    f->WaterTimestamp = 100;
    // The body is at 0, so this height is also the depth.
    f->WaterHeight = c.depthBelowEntry;
    s.world.Frames(1);  // gravity off; the frame measures the depth
    ASSERT_NEAR(body->velocity.y, 0, 1e-4f);
    s.world.Frames(1);
    EXPECT_NEAR(body->velocity.y, c.expectedVelocity, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Floatable, WaterForceTable,
                         ::testing::Values(DepthCase{0.2f, -2},   // 0.02 * 1000 / 0.2 N for 0.02 s
                                           DepthCase{0.05f, -8},
                                           DepthCase{0.001f, -8},  // the divisor stops at 5 cm
                                           DepthCase{0, 0},        // at the entry height: no force
                                           DepthCase{-0.5f, 0}));  // above it: none either
