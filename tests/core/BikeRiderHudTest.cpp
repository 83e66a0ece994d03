// The motorbike rider's readouts: where they sit on screens of every size, what they show, and
// that they show only while the player rides.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CoreFixture.h"
#include "core/BikeRiderHud.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "vehicles/BikeController.h"

namespace isles {
namespace {

struct Placement {
    const char* name;
    /// Top-left corner as fractions of the screen from its top-left; size and font in pixels.
    float x, y, w, h, font;
};

constexpr Placement kReadouts[] = {
    {"speed", 0.875f, 0.9f, 120, 80, 40},
    {"gear", 0.76f, 0.88f, 60, 80, 40},
    {"ESP", 0.885f, 0.86f, 60, 40, 22},
    {"REAR", 0.885f, 0.96f, 60, 40, 14},
};

class BikeRiderHudTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Build();
        ui = scene.world.engine().AddSystem(std::make_unique<UiSystem>());
        UiBuilder builder(scene.world.scene());
        canvas = builder.CreateCanvas("Hud", 10, &scene.manager->transform());
        hud = &BikeRiderHud::Build(canvas->transform(), *scene.manager);
        bike = scene.world.scene().Create("Street Bike")->AddComponent<BikeController>();
    }
    void Ride(bool on) {
        scene.player->InVehicle = on;
        scene.player->TheVehicle = on ? &bike->gameObject() : nullptr;
        bike->PlayerOn = on;
    }
    /// Runs frames on a screen of a size: the readouts size themselves to it within a frame.
    void Show(int width, int height) {
        Screen::SetSize(width, height);
        scene.world.Frames(2);
        ui->UpdateLayout(width, height);
    }
    void TearDown() override { Screen::SetSize(1280, 720); }
    Text* Readout(int i) {
        Text* texts[] = {hud->SpeedText.get(), hud->GearText.get(), hud->EspText.get(), hud->RearText.get()};
        return texts[i];
    }

    testing::CoreScene scene;
    UiSystem* ui = nullptr;
    Canvas* canvas = nullptr;
    BikeRiderHud* hud = nullptr;
    BikeController* bike = nullptr;
};

TEST_F(BikeRiderHudTest, SitsAtItsScreenFractionsWithPixelSizesOnEveryScreen) {
    Ride(true);
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{800, 600}}) {
        Show(w, h);
        for (int i = 0; i < 4; ++i) {
            const Placement& p = kReadouts[i];
            SCOPED_TRACE(std::string(p.name) + " at " + std::to_string(w) + "x" + std::to_string(h));
            const UiRect r = Readout(i)->gameObject().GetComponent<RectTransform>()->screenRect();
            // Screen rectangles count from the bottom-left.
            EXPECT_NEAR(r.x, p.x * w, 1);
            EXPECT_NEAR(r.yMax(), (1 - p.y) * h, 1);
            EXPECT_NEAR(r.w, p.w, 1);
            EXPECT_NEAR(r.h, p.h, 1);
            EXPECT_NEAR(Readout(i)->fontSize * canvas->scaleFactor, p.font, 1.5f);
        }
    }
}

TEST_F(BikeRiderHudTest, ShowsSpeedGearAndModesOnlyWhileRiding) {
    Show(1280, 720);
    EXPECT_FALSE(hud->Holder->activeSelf()) << "hidden on foot";

    Ride(true);
    bike->bikeSpeed = 87.5f;
    bike->CurrentGear = 2;
    bike->ESP = true;
    bike->isReverseOn = false;
    Show(1280, 720);
    ASSERT_TRUE(hud->Holder->activeSelf());
    EXPECT_EQ(hud->SpeedText->text, "88") << "whole km/h, halves away from zero";
    EXPECT_EQ(hud->GearText->text, "3") << "gears count from one";
    EXPECT_EQ(hud->EspText->color, Color::green());
    EXPECT_NE(hud->RearText->color, Color::red());

    bike->ESP = false;
    bike->isReverseOn = true;
    Show(1280, 720);
    EXPECT_NE(hud->EspText->color, Color::green());
    EXPECT_EQ(hud->RearText->color, Color::red());

    // A crashed rider loses the bike's input, and with it the readouts.
    bike->PlayerOn = false;
    Show(1280, 720);
    EXPECT_FALSE(hud->Holder->activeSelf());
}

}  // namespace
}  // namespace isles
