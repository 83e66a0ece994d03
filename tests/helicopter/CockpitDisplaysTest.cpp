/*
 * Runs the cockpit instruments in small simulated scenes and compares readouts, needle angles and
 * pixels with expected values. The dial and readout tests share one path: Widget puts an
 * instrument on a new object and ties it to the helicopter's setup, the test sets the body's
 * motion or position where it matters, and a direct updateRender call refreshes what is shown. The
 * range, flight plan, terrain sweep and scheduler tests rely on simulated frames instead, while
 * TawsPixelAhead steps frames and then draws a single scan line itself.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "helicopter/sim/FlightPlanController.h"
#include "helicopter/sim/MfdRangeController.h"
#include "helicopter/sim/MfdRendererController.h"
#include "helicopter/sim/ObjectIdentifiers.h"
#include "helicopter/sim/TawsImageController.h"
#include "helicopter/sim/instruments/AltitudeDialBehavior.h"
#include "helicopter/sim/instruments/FuelBehavior.h"
#include "helicopter/sim/instruments/RadioAltimeterBehavior.h"
#include "helicopter/sim/instruments/RoseBehavior.h"
#include "helicopter/sim/instruments/SpeedDialBehavior.h"
#include "helicopter/sim/instruments/VertSpeedBehavior.h"
#include "SimHelicopterScene.h"

using namespace isles;
using namespace isles::rotorwing;
using isles::testing::SimHeliScene;

namespace {

template <typename W>
W* Widget(SimHeliScene& s, const char* name) {
    GameObject* go = s.world.scene().Create(name);
    go->AddComponent<RectTransform>();
    W* w = go->AddComponent<W>();
    w->setHcSetup(s.heli.setup);
    return w;
}

Transform* Needle(SimHeliScene& s) { return &s.world.scene().Create("Needle")->transform(); }

// DeltaAngle folds the angle into -180 to 180, so a needle at 240 compares as -120.
float ZOf(const Transform& t) { return Mathf::DeltaAngle(0, t.localEulerAngles().z); }

}  // namespace

TEST(CockpitDisplays, HeadingReadsThreeDigitsWithNorthAs360) {
    // The yaw is rounded to whole degrees and a result of 0 is shown as 360, so 0 and 359.6 read
    // alike while 0.6 becomes 001.
    for (auto [yaw, text] : {std::pair{0.f, "360"}, {5.f, "005"}, {359.6f, "360"}, {90.4f, "090"}, {180.f, "180"},
                             {0.6f, "001"}}) {
        SimHeliScene s;
        s.root->transform().SetRotation(Quaternion::Euler(0, yaw, 0));
        auto* rose = Widget<RoseBehavior>(s, "Rose");
        rose->readout = s.world.scene().Create("Readout")->AddComponent<Text>();
        rose->updateRender();
        EXPECT_EQ(rose->readout->text, text) << yaw;
    }
}

TEST(CockpitDisplays, SpeedNeedleFollowsTheMarksAndRestsAtZeroAbove200Knots) {
    SimHeliScene s;
    auto* dial = Widget<SpeedDialBehavior>(s, "Speed");
    dial->needle = Needle(s);
    dial->rotationAt0 = 150, dial->rotationAt20 = 120, dial->rotationAt200 = -150;
    dial->rotationAt40 = 90;
    // Between marks the angle is interpolated: 10 knots is halfway from 150 to 120, giving 135,
    // and 30 is halfway from 120 to 90, giving 105. Above 200 knots the needle goes to 0 instead
    // of staying at -150.
    for (auto [knots, angle] : {std::pair{0.f, 150.f}, {10.f, 135.f}, {30.f, 105.f}, {210.f, 0.f}}) {
        s.body->velocity = {0, 0, knots / 1.94384f};
        dial->updateRender();
        EXPECT_NEAR(dial->speed, knots, 1e-3f);
        EXPECT_NEAR(ZOf(*dial->needle), angle, 0.01f) << knots;
    }
    s.body->velocity = {0, 0, -20};  // backwards reads 0
    dial->updateRender();
    EXPECT_EQ(dial->speed, 0);
}

TEST(CockpitDisplays, VerticalSpeedHasADeadBandAndReadsInTens) {
    SimHeliScene s;
    auto* vsi = Widget<VertSpeedBehavior>(s, "Vsi");
    vsi->needle = Needle(s);
    vsi->rotationAt0 = 0, vsi->rotationAt500 = 30, vsi->rotationAt1000 = 60, vsi->rotationAt2000 = 100,
    vsi->rotationAt4000 = 140, vsi->rotationAt6000 = 170;
    struct Case {
        float fpm;
        int readout;
        float needle;
    };
    // The needle angle has the opposite sign to the marks in a climb and follows the exact speed,
    // while the readout rounds to tens: 26 ft/min reads 30 but turns 26 * 30 / 500 = 1.56 degrees.
    // At 19 both stay at 0. At 9000 the needle holds at the 6000 mark while the readout carries
    // on.
    for (Case c : {Case{19, 0, 0}, Case{-19, 0, 0}, Case{250, 250, -15}, Case{-1500, -1500, 80}, Case{3000, 3000, -120},
                   Case{9000, 9000, -170}, Case{26, 30, -1.56f}, Case{34, 30, -2.04f}}) {
        s.body->velocity = {0, c.fpm / 196.85f, 0};
        vsi->updateRender();
        EXPECT_EQ(vsi->readoutValue, c.readout) << c.fpm;
        EXPECT_NEAR(ZOf(*vsi->needle), c.needle, 0.01f) << c.fpm;
    }
}

TEST(CockpitDisplays, AltitudeAndRadioAltitudeForAKnownHeight) {
    SimHeliScene s({0, 100, 0});
    auto* alt = Widget<AltitudeDialBehavior>(s, "Alt");
    alt->needle100 = Needle(s);
    alt->needle1000 = Needle(s);
    alt->rotationPer100Feet = -36;
    alt->updateRender();
    EXPECT_NEAR(alt->altitude, 328.084f, 0.01f);
    // 100 m is 3.28084 hundreds of feet, so at -36 degrees for each this needle stands at about
    // -118.1, and the thousands needle at a tenth of that.
    EXPECT_NEAR(ZOf(*alt->needle100), Mathf::DeltaAngle(0, -36 * 3.28084f), 0.05f);
    EXPECT_NEAR(ZOf(*alt->needle1000), -36 * 0.328084f, 0.01f);

    auto* radar = Widget<RadioAltimeterBehavior>(s, "RadAlt");
    radar->layerMask = 1u << isles::testing::kGroundLayer;
    radar->readout = s.world.scene().Create("Readout")->AddComponent<Text>();
    radar->RadAltObject = s.world.scene().Create("RadAltObject");
    s.world.Frames(1);
    s.body->isKinematic = true;
    // The body was free to fall during the frame above, so the height is set again once it is
    // kinematic.
    s.root->transform().SetPosition({0, 100, 0});
    s.world.Seconds(3);
    EXPECT_NEAR(radar->actualRadAlt, 328.084f, 0.5f);
    radar->updateRender();
    EXPECT_EQ(radar->readout->text, "328");
    EXPECT_TRUE(radar->RadAltObject->activeSelf());
    s.root->transform().SetPosition({0, 790, 0});
    s.world.Seconds(3);
    radar->updateRender();
    EXPECT_FALSE(radar->RadAltObject->activeSelf());  // above 2500 ft
}

TEST(CockpitDisplays, FuelGaugeWithoutTanksShowsTheConstantThousandPounds) {
    SimHeliScene s;
    auto* fuel = Widget<FuelBehavior>(s, "Fuel");
    fuel->readout = s.world.scene().Create("Readout")->AddComponent<Text>();
    fuel->positionAtZero = 0, fuel->positionAtHundred = 100;
    s.world.Frames(1);
    fuel->updateRender();
    EXPECT_EQ(fuel->readout->text, "1000");
    // 1000 lb puts the rectangle halfway along its travel from 0 to 100.
    EXPECT_NEAR(fuel->rectT->anchoredPosition.y, 50, 1e-3f);
    EXPECT_EQ(fuel->colourShown, fuel->green);
}

namespace {

// A box hill 1 km ahead whose top is `hillFeet` above sea level, seen from `heliFeet`.
Color TawsPixelAhead(float hillFeet, float heliFeet) {
    SimHeliScene s({0, heliFeet / 3.28084f, 0});
    GameObject* hill = s.world.scene().Create("Hill");
    hill->layer = isles::testing::kGroundLayer;
    // The box is centred at half its height, so it stands on sea level and its top is at hillFeet.
    hill->transform().SetPosition({0, hillFeet / 3.28084f / 2, 1000});
    hill->AddComponent<BoxCollider>()->SetSize({400, hillFeet / 3.28084f, 400});
    auto* taws = s.world.scene().Create("Taws")->AddComponent<TawsImageController>();
    taws->terrainLayers = 1u << isles::testing::kGroundLayer;
    taws->helicopterRb = s.body;
    s.body->isKinematic = true;
    s.world.Frames(2);
    taws->changeRange(1000 / 1852.f * 2);  // the hill at half the radius
    taws->drawScanLine(0);
    return taws->pixel(taws->radiusInPixels, taws->radiusInPixels / 2);
}

}  // namespace

TEST(CockpitDisplays, TerrainAwarenessColoursAHillByItsHeightAboveAndBelowTheHelicopter) {
    TawsImageController colours;
    auto same = [](Color a, Color b) {
        return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f;
    };
    struct Case {
        float hill, heli;
        Color expected;
    };
    // The hill's top less the helicopter's height picks the colour: 300 ft above is red, 240 above
    // and 100 below are the two yellows, 300 and 800 below the two greens, and 1100 below is
    // black. A top at sea level is blue, although its 500 ft below lies between the two green
    // cases.
    for (Case c : {Case{1300, 1000, colours.highDensityRed}, Case{1240, 1000, colours.highDensityYellow},
                   Case{1000, 1100, colours.lowDensityYellow}, Case{1000, 1300, colours.highDensityGreen},
                   Case{1000, 1800, colours.lowDensityGreen}, Case{1000, 2100, Color::black()},
                   Case{0, 500, colours.waterBlue}}) {
        EXPECT_TRUE(same(TawsPixelAhead(c.hill, c.heli), c.expected)) << c.hill << " ft seen from " << c.heli;
    }
}

TEST(CockpitDisplays, TerrainAwarenessSweepTakesTheRefreshPeriodAndRestarts) {
    SimHeliScene s;
    auto* taws = s.world.scene().Create("Taws")->AddComponent<TawsImageController>();
    taws->helicopterRb = s.body;
    s.world.Seconds(1.1f);
    ASSERT_TRUE(taws->isTawsOn());
    const float start = taws->getAzimuth();
    s.world.Seconds(1);
    EXPECT_NEAR(taws->getAzimuth() - start, 45, 1);
    s.world.Seconds(1.1f);
    // At 45 degrees per second another 1.1 s would add about 50 more, so a reading below 10 shows
    // that the sweep has started over.
    EXPECT_LT(taws->getAzimuth(), 10);
}

TEST(CockpitDisplays, RangeStepsThroughTheListAndStopsAtItsEnds) {
    isles::testing::TestWorld w;
    auto* range = w.scene().Create("Mfd")->AddComponent<MfdRangeController>();
    w.Frames(1);
    EXPECT_EQ(range->selectedRange, 2);
    for (int i = 0; i < 5; ++i) {
        // Each press takes one frame with the key down and one with it up, so that the next press
        // counts as a new one.
        w.input().SetKey(Key::KeypadPlus, true);
        w.Frames(1);
        w.input().SetKey(Key::KeypadPlus, false);
        w.Frames(1);
    }
    EXPECT_EQ(range->getRange(), 10);
}

TEST(CockpitDisplays, FlightPlanAdvancesWithinATenthOfANauticalMile) {
    SimHeliScene s({0, 50, 0});
    GameObject* plan = s.world.scene().Create("Plan");
    plan->AddComponent<FlightPlan>();
    for (float z : {160.f, 1000.f, 2000.f})
        s.world.scene().Create("Wp", &plan->transform())->transform().SetPosition({0, 0, z});
    s.world.Frames(1);
    s.body->isKinematic = true;
    s.world.Frames(1);
    ASSERT_EQ(s.heli.flightPlan->waypointTransforms.size(), 3u);
    EXPECT_EQ(s.heli.flightPlan->getActiveWaypoint(), 1);  // 160 m = 0.086 nmi
    s.root->transform().SetPosition({0, 50, 1000 - 200});   // 0.108 nmi short of the next one
    s.world.Frames(3);
    EXPECT_EQ(s.heli.flightPlan->getActiveWaypoint(), 1);
    // 180 m is 0.097 nmi, just inside the limit. The slant distance with 300 m of height would be
    // about 350 m, or 0.19 nmi, so the waypoint is passed only if height is ignored.
    s.root->transform().SetPosition({0, 300, 1000 - 180});  // height does not count
    s.world.Frames(3);
    EXPECT_EQ(s.heli.flightPlan->getActiveWaypoint(), 2);
}

namespace {

class CountingWidget final : public BaseMfdRenderer {
public:
    int draws = 0;
    void updateRender() override { ++draws; }
};

}  // namespace

TEST(CockpitDisplays, SchedulerDrawsEveryWidgetInTurnAndNeverMoreThanThereAre) {
    isles::testing::TestWorld w(0.5f);  // a frame far slower than the target period
    GameObject* mfd = w.scene().Create("Mfd");
    auto* scheduler = mfd->AddComponent<MfdRendererController>();
    std::vector<CountingWidget*> widgets;
    for (int i = 0; i < 3; ++i) widgets.push_back(w.scene().Create("W", &mfd->transform())->AddComponent<CountingWidget>());
    // However late the scheduler is, it draws no more than the three widgets in a frame. That is
    // about one draw each per frame, so 20 frames must give at least 15 even if a few are lost at
    // the start.
    w.Frames(20);
    EXPECT_EQ(scheduler->numberOfRenderersToUpdate, 3);
    for (auto* widget : widgets) EXPECT_GE(widget->draws, 15);

    isles::testing::TestWorld empty;
    auto* idle = empty.scene().Create("Mfd")->AddComponent<MfdRendererController>();
    // A refresh rate of 0 has no finite period, so the controller falls back to 0.05 s; with no
    // widgets the index stays at 0.
    idle->refreshRateTarget = 0;
    empty.Frames(5);
    EXPECT_FLOAT_EQ(idle->targetPeriod, 0.05f);
    EXPECT_EQ(idle->toBeUpdatedRenderer, 0);
}
