// The rider pose: the spine tucks forward with the bike's speed, on top of the animated pose.
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "support/TestWorld.h"
#include "vehicles/BikeController.h"
#include "vehicles/bike/BikerAnim.h"

namespace isles::testing {
namespace {

struct RiderFixture {
    RiderFixture() : world(0.02f) {
        GameObject* bikeObj = world.scene().Create("Bike");
        bike = bikeObj->AddComponent<BikeController>();
        bike->SetEnabled(false);
        GameObject* model = world.scene().Create("Model");
        spine = &world.scene().Create("Spine", &model->transform())->transform();
        pose = model->AddComponent<BikerAnim>();
        pose->Spine = spine;
        pose->Bike = bike;
    }
    TestWorld world;
    BikeController* bike = nullptr;
    Transform* spine = nullptr;
    BikerAnim* pose = nullptr;
};

TEST(BikerAnim, TuckGrowsWithSpeedUpToItsLimit) {
    RiderFixture f;
    struct Case {
        float kmh, tuck;
    };
    for (const Case c : {Case{0, 0}, Case{60, 7.5f}, Case{120, 15}, Case{250, 15}, Case{-60, 7.5f}}) {
        f.bike->bikeSpeed = c.kmh;
        EXPECT_NEAR(f.pose->Tuck(), c.tuck, 1e-4f) << c.kmh << " km/h";
    }
    f.pose->Bike = nullptr;
    EXPECT_EQ(f.pose->Tuck(), 0) << "no bike, upright";
}

TEST(BikerAnim, TuckSitsOnTheAnimatedPoseWithoutPilingUp) {
    RiderFixture f;
    f.bike->bikeSpeed = 120;
    const Quaternion animated = Quaternion::Euler(30, 0, 0);
    f.spine->SetLocalRotation(animated);
    f.world.Frames(1);
    const float once = Quaternion::Angle(animated, f.spine->localRotation());
    EXPECT_NEAR(once, 15, 0.1f);
    // Frames the animator does not sample keep the same tuck.
    f.world.Frames(5);
    EXPECT_NEAR(Quaternion::Angle(animated, f.spine->localRotation()), 15, 0.1f);
    // A freshly sampled pose gets the tuck on top of it.
    const Quaternion next = Quaternion::Euler(20, 0, 0);
    f.spine->SetLocalRotation(next);
    f.world.Frames(1);
    EXPECT_NEAR(Quaternion::Angle(next, f.spine->localRotation()), 15, 0.1f);
}

}  // namespace
}  // namespace isles::testing
