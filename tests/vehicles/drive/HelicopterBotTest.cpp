// The driver bot in the arcade helicopter, with the HUD's throttle lever in place as in the game:
// from the ground it climbs and takes checkpoints in the air, each within the 5 m a challenge
// counts, through the player's own keys and lever.
#include <gtest/gtest.h>

#include <vector>

#include "VehicleFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Slider.h"
#include "helicopter/ArcadeHelicopterSetup.h"
#include "helicopter/ControlPanel.h"
#include "vehicles/AutoDriver.h"

namespace isles {
namespace {

using testing::VehicleScene;

TEST(HelicopterBot, ClimbsFromTheGroundAndTakesEveryCheckpoint) {
    VehicleScene s;
    s.scene().Create("ControlPanel")->AddComponent<ControlPanel>();
    GameObject* root = s.Body("Helicopter", {0, 0.2f, 0}, 2000, {2, 1.5f, 6}, 0.1f);
    ConfigureArcadeHelicopter(*root);
    VehicleManagerOld& heli = ConfigureVehicleManager(*root);
    auto* slider = s.scene().Create("PlaneEngineSlider")->AddComponent<Slider>();
    slider->SetRange(-1, 1);
    s.manager->PlaneEngineSlider = slider;
    s.world.Seconds(0.5f);
    s.Seat(heli);
    s.player->transform().SetParent(&root->transform());
    s.player->transform().SetLocalPosition({0, 1, 0.5f});
    auto* bot = root->AddComponent<AutoDriver>();
    ASSERT_TRUE(bot->Begin());
    EXPECT_EQ(bot->Medium, AutoDriveMedium::Air);

    const std::vector<Vector3> points{{0, 40, 120}, {90, 45, 160}, {60, 30, 60}};
    size_t next = 0;
    float closest = 1e9f;
    for (int frame = 0; frame < 50 * 120 && next < points.size(); ++frame) {
        bot->Target = points[next];
        bot->HasTarget = true;
        s.world.Frames(1);
        const float away = Vector3::Distance(s.player->transform().position(), points[next]);
        closest = std::min(closest, away);
        if (away < 5) ++next, closest = 1e9f;
    }
    EXPECT_EQ(next, points.size()) << "missed checkpoint " << next << " by " << closest << " m at best";
    bot->End();
    EXPECT_EQ(slider->value(), 0) << "the lever is handed back at rest";
}

}  // namespace
}  // namespace isles
