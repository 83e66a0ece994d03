// The world's boats float at their water line marker and stay upright.
#include <gtest/gtest.h>

#include <cmath>

#include "WaterScene.h"
#include "world/templates/VehicleTemplates.h"

namespace isles::testing {
namespace {

TEST(BoatTemplate, LeftAloneSettlesAtItsWaterLineUpright) {
    for (VehicleModel model : {VehicleModel::Speedboat, VehicleModel::JetSki, VehicleModel::FishingBoat}) {
        WaterScene s;
        GameObject* boat = VehicleTemplates::Build(s.world.scene(), model);
        ASSERT_NE(boat, nullptr);
        Transform* line = boat->transform().Find("WaterLine");
        ASSERT_NE(line, nullptr);
        // Dropped slightly above the sea and tipped over, it rights itself and settles.
        boat->transform().SetPositionAndRotation({0, 0.8f, 0}, Quaternion::Euler(0, 0, 40));
        s.world.Seconds(12);
        SCOPED_TRACE(boat->name);
        EXPECT_NEAR(line->position().y, 0, 0.3f);
        EXPECT_GT(boat->transform().up().y, 0.95f) << "upright";
    }
}

TEST(BoatTemplate, SeaplaneTippedOnTheWaterRightsItself) {
    WaterScene s;
    GameObject* plane = VehicleTemplates::Build(s.world.scene(), VehicleModel::Seaplane);
    ASSERT_NE(plane, nullptr);
    plane->transform().SetPositionAndRotation({0, 0.5f, 0}, Quaternion::Euler(0, 0, 25));
    s.world.Seconds(12);
    EXPECT_GT(plane->transform().up().y, 0.95f) << "upright on its floats";
}

}  // namespace
}  // namespace isles::testing
