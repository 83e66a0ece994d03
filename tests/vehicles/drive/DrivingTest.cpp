// Whole-vehicle driving on flat ground: the drive models with their physics, seated player input.
#include <gtest/gtest.h>

#include <cmath>

#include "VehicleFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "aeroplane/AeroplaneController.h"
#include "vehicles/PackCarController.h"

namespace isles {
namespace {

using testing::VehicleScene;

// Bounds both acceleration and braking from each side, so tyres with too much grip fail as well as
// tyres with too little. 100 km/h is 27.8 m/s: reaching it in 4 to 14 s means an average of about
// 7 down to 2 m/s², and stopping from it in 30 to 75 m means about 13 down to 5 m/s².
TEST(Driving, RoadCarReaches100AndBrakesToAStopInASensibleDistance) {
    VehicleScene s;
    VehicleManagerOld& car = s.Car("Sedan", {0, 0.3f, -150});
    s.world.Seconds(1);
    s.Seat(car);
    s.player->V = 1;
    float reachedAt = -1;
    const float start = Time::time();
    // The negative start value means not reached yet. The loop gives up after 1000 frames of 0.02
    // s, which is 20 s.
    for (int i = 0; i < 1000 && reachedAt < 0; ++i) {
        s.world.Frames(1);
        if (s.ForwardSpeed(car) * 3.6f >= 100) reachedAt = Time::time() - start;
    }
    ASSERT_GT(reachedAt, 0) << "never reached 100 km/h";
    EXPECT_LT(reachedAt, 14) << "0-100 km/h";
    EXPECT_GT(reachedAt, 4) << "0-100 km/h faster than the tyres allow";
    EXPECT_NEAR(car.transform().position().x, 0, 1) << "drives straight";
    EXPECT_GT(car.gameObject().GetComponent<PackCarController>()->Gear, 1) << "the gearbox shifted";

    const Vector3 from = car.transform().position();
    s.player->V = -1;
    // Stops counting at 0.3 m/s, so the distance leaves out whatever the held -1 would do once the
    // car has come to rest.
    for (int i = 0; i < 500 && s.ForwardSpeed(car) > 0.3f; ++i) s.world.Frames(1);
    const float distance = Vector3::Distance(from, car.transform().position());
    EXPECT_LT(s.ForwardSpeed(car), 0.3f);
    EXPECT_GT(distance, 30) << "stops harder than the tyres allow";
    EXPECT_LT(distance, 75) << "braking distance from 100 km/h";
    EXPECT_GT(car.transform().up().y, 0.98f) << "stays level under braking";
}

// Uses one car for both halves: first the tyres must hold in a gentle turn, then the handbrake
// must break that grip. An up.y of 0.95 is a lean of about 18 degrees.
TEST(Driving, RoadCarHoldsAGentleTurnWithoutTippingAndSlidesOnTheHandbrake) {
    VehicleScene s;
    VehicleManagerOld& car = s.Car("Sedan", {0, 0.3f, 0});
    s.world.Seconds(1);
    s.Seat(car);
    // Up to town speed, then a gentle turn on a little throttle.
    s.player->V = 1;
    for (int i = 0; i < 500 && s.ForwardSpeed(car) < 12; ++i) s.world.Frames(1);
    s.player->V = 0.25f;
    s.player->H = 0.3f;
    float lowestUp = 1;
    for (int i = 0; i < 200; ++i) {
        s.world.Frames(1);
        lowestUp = std::min(lowestUp, car.transform().up().y);
    }
    EXPECT_GT(lowestUp, 0.95f) << "rolls too far in a gentle turn";
    EXPECT_GT(s.ForwardSpeed(car), 10);
    const Vector3 v = car.rbdy->velocity;
    // Slip is the angle between where the car moves and where it points. The vertical part of the
    // velocity is dropped so that suspension bounce does not count as sliding.
    const float slip = Vector3::Angle(Vector3{v.x, 0, v.z}, car.transform().forward());
    EXPECT_LT(slip, 6) << "the tyres grip in a gentle turn";

    // The handbrake locks the rear wheels and lets the tail step out.
    s.input().SetKey(Key::Space, true);
    s.player->V = 0;
    s.player->H = 0.6f;
    float most = 0;
    for (int i = 0; i < 60; ++i) {
        s.world.Frames(1);
        const Vector3 u = car.rbdy->velocity;
        // Keeps the largest angle of the slide, as the tail may come back into line before the 1.2
        // s are over. Below 2 m/s the direction of travel says little, so those frames are
        // skipped.
        if (u.magnitude() > 2) most = std::max(most, Vector3::Angle(Vector3{u.x, 0, u.z}, car.transform().forward()));
    }
    EXPECT_GT(most, 8) << "the handbrake should make the car slide";
    EXPECT_GT(car.transform().up().y, 0.9f);
}

// The ground is 2000 m long and centred on the origin, so a start at z = -900 leaves 1900 m ahead.
TEST(Driving, AeroplaneTakesOffWithinTheRunwayAndBanksIntoATurn) {
    VehicleScene s(0.02f, {200, 1, 2000});
    VehicleManagerOld& plane = s.Plane("Prop Plane", {0, 0.1f, -900});
    s.world.Seconds(1);
    GameObject* sliderObject = s.scene().Create("PlaneEngineSlider");
    auto* slider = sliderObject->AddComponent<Slider>();
    slider->SetRange(-1, 1);
    slider->SetValue(1);
    s.manager->PlaneEngineSlider = slider;
    s.Seat(plane);
    s.input().SetKey(Key::Up, false);

    // Full throttle; pull up once past a rotation speed, as a pilot would.
    const float runwayStart = plane.transform().position().z;
    float liftOff = -1;
    for (int i = 0; i < 60 * 40 && liftOff < 0; ++i) {
        const float speed = s.ForwardSpeed(plane);
        // Set again each frame, so the nose is released whenever the speed falls back to 28 m/s or
        // less.
        s.input().SetKey(Key::Up, speed > 28);
        s.world.Frames(1);
        // The distance is taken when the plane passes 5 m of height, so it includes the first part
        // of the climb as well as the ground run.
        if (plane.transform().position().y > 5) liftOff = plane.transform().position().z - runwayStart;
    }
    ASSERT_GT(liftOff, 0) << "never left the ground";
    EXPECT_LT(liftOff, 1200) << "needs more runway than there is";
    const float takeOffSpeed = s.ForwardSpeed(plane);
    EXPECT_GT(takeOffSpeed, 20) << "leaves the ground too slowly for a wing";
    EXPECT_LT(takeOffSpeed, 60);

    // Level out, then roll right: the aeroplane banks and its heading swings right.
    s.input().SetKey(Key::Up, false);
    s.world.Seconds(2);
    const float heading = plane.transform().eulerAngles().y;
    s.input().SetKey(Key::Right, true);
    s.world.Seconds(0.8f);
    s.input().SetKey(Key::Right, false);
    float bank = plane.gameObject().GetComponent<AeroplaneController>()->RollAngle;
    EXPECT_GT(bank, 15) << "rolls right on right stick";
    s.world.Seconds(3);
    // DeltaAngle takes the short way round, so a heading that goes from 350 to 5 degrees counts as
    // a 15 degree right turn. Most of that turn happens after the key is released, from the bank
    // alone.
    const float turned = Mathf::DeltaAngle(heading, plane.transform().eulerAngles().y);
    EXPECT_GT(turned, 10) << "a banked aeroplane turns toward the low wing";
    EXPECT_GT(plane.transform().position().y, 5) << "stays airborne through the turn";
}

// Flies with W and D held down for seconds at a time, as a keyboard player would. Each key must
// have a clear effect, stay within an upper limit while held, and let the plane level itself
// within 3 s of release.
TEST(Driving, HeldKeysFlyTheAeroplaneAtABankAndClimbAPersonCanHold) {
    VehicleScene s(0.02f, {200, 1, 2000});
    VehicleManagerOld& plane = s.Plane("Prop Plane", {0, 0.1f, -900});
    s.world.Seconds(1);
    auto* slider = s.scene().Create("PlaneEngineSlider")->AddComponent<Slider>();
    slider->SetRange(-1, 1);
    slider->SetValue(1);
    s.manager->PlaneEngineSlider = slider;
    s.Seat(plane);
    for (int i = 0; i < 60 * 40 && plane.transform().position().y < 30; ++i) {
        s.input().SetKey(Key::W, s.ForwardSpeed(plane) > 28);
        s.world.Frames(1);
    }
    ASSERT_GT(plane.transform().position().y, 30) << "never climbed away";
    const auto& flight = *plane.gameObject().GetComponent<AeroplaneController>();
    // Pitch above the horizon in degrees, from the height of the unit forward vector: 0.5 gives
    // 30.
    auto nose = [&] { return std::asin(plane.transform().forward().y) * Rad2Deg; };

    s.input().SetKey(Key::W, true);
    s.world.Seconds(3);
    EXPECT_LT(nose(), 35) << "three seconds of climb key is a climb, not a loop";
    EXPECT_GT(nose(), 5);
    s.input().SetKey(Key::W, false);
    s.world.Seconds(3);
    EXPECT_LT(std::fabs(nose()), 10) << "letting go levels the nose";

    s.input().SetKey(Key::D, true);
    s.world.Seconds(2);
    EXPECT_GT(flight.RollAngle, 25);
    EXPECT_LT(flight.RollAngle, 60) << "two seconds of roll key banks, never rolls over";
    // An up.y above 0.3 keeps the plane within about 72 degrees of upright, counting pitch and
    // roll together.
    EXPECT_GT(plane.transform().up().y, 0.3f) << "right side up";
    s.input().SetKey(Key::D, false);
    s.world.Seconds(3);
    EXPECT_LT(std::fabs(flight.RollAngle), 10) << "letting go levels the wings";
}

}  // namespace
}  // namespace isles
