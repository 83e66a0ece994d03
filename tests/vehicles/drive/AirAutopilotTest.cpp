// The driver bot in an aeroplane: from rest on a runway it takes off and threads checkpoints in
// the air, each within the 5 m a challenge counts, through the player's own flight controls.
#include <gtest/gtest.h>

#include <vector>

#include "VehicleFixture.h"
#include "engine/ui/Slider.h"
#include "vehicles/AutoDriver.h"

namespace isles {
namespace {

using testing::VehicleScene;

struct Course {
    const char* name;
    std::vector<Vector3> checkpoints;
};

class AirAutopilotCourses : public ::testing::TestWithParam<Course> {};

TEST_P(AirAutopilotCourses, TakesOffAndPassesEveryCheckpointWithinReach) {
    VehicleScene s(0.02f, {200, 1, 2000});
    VehicleManagerOld& plane = s.Plane("Prop Plane", {0, 0.1f, -900});
    s.world.Seconds(1);
    auto* slider = s.scene().Create("PlaneEngineSlider")->AddComponent<Slider>();
    slider->SetRange(-1, 1);
    s.manager->PlaneEngineSlider = slider;
    s.Seat(plane);
    // Seated as the boarding rule seats a rider: on the seat, a little above the fuselage's origin.
    s.player->transform().SetParent(&plane.transform());
    s.player->transform().SetLocalPosition({0, 1.2f, 0.5f});
    auto* bot = plane.gameObject().AddComponent<AutoDriver>();
    ASSERT_TRUE(bot->Begin());
    EXPECT_EQ(bot->Medium, AutoDriveMedium::Wings);

    const std::vector<Vector3>& points = GetParam().checkpoints;
    size_t next = 0;
    float closest = 1e9f;
    for (int frame = 0; frame < 50 * 240 && next < points.size(); ++frame) {
        bot->Target = points[next];
        bot->HasTarget = true;
        bot->HasNextTarget = next + 1 < points.size();
        if (bot->HasNextTarget) bot->NextTarget = points[next + 1];
        s.world.Frames(1);
        const float away = Vector3::Distance(s.player->transform().position(), points[next]);
        closest = std::min(closest, away);
        if (away < 5) ++next, closest = 1e9f;
    }
    EXPECT_EQ(next, points.size()) << "missed checkpoint " << next << " by " << closest << " m at best";
    EXPECT_GT(plane.transform().up().y, 0.3f) << "right side up";
    bot->End();
    EXPECT_EQ(slider->value(), 0) << "the throttle lever is handed back closed";
}

INSTANTIATE_TEST_SUITE_P(
    AutoDriver, AirAutopilotCourses,
    ::testing::Values(Course{"ClimbOutStraight", {{0, 60, 200}, {0, 90, 900}}},
                      // A right-angle turn, then one back the other way and down.
                      Course{"TurnsBothWaysAndDescends", {{0, 80, 400}, {700, 100, 600}, {900, 50, 1300}}}),
    [](const ::testing::TestParamInfo<Course>& info) { return info.param.name; });

}  // namespace
}  // namespace isles
