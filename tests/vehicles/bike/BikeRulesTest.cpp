/*
 * Checks single rules of the bike controller: a test writes the hub, the body or a flag, steps a
 * frame or two of 0.02 s, and reads torques, mass centre or state. Bikes in a scene share one hub,
 * and PlayerOn tells which of them obeys it. Bike() fills the hub pointer, so it comes before any
 * hub write. The key feeder is off here, so a hub value stays until the test or the controller
 * changes it. Crash angles are tried in the air, away from the ground.
 */
#include <gtest/gtest.h>

#include "BikeScene.h"
#include "engine/core/Debug.h"
#include "vehicles/bike/BikeManager.h"

using namespace isles;
using isles::testing::BikeScene;

namespace {
constexpr Vector3 kStart{0, 0.7f, 0};
}

TEST(Bike, FullStickStaysJustUnderTheWheelieThreshold) {
    // The first value is about 0.899 and gives that share of EngineTorque. At 1 the wheelie rule
    // takes over with 1.2 times EngineTorque, an angular drag of 20 and the mass centre moved
    // back.
    const struct {
        float vertical;
        bool wheelie;
    } cases[] = {{1 / 1.112f, false}, {1, true}};
    for (const auto& c : cases) {
        BikeScene s;
        BikeController* b = s.Bike(kStart);
        b->PlayerOn = true;
        s.world.Frames(1);
        s.hub->Vertical = c.vertical;
        s.world.Frames(1);
        const float torque = b->coll_rearWheel->motorTorque;
        EXPECT_NEAR(torque, b->EngineTorque * (c.wheelie ? 1.2f : c.vertical), 1e-3f) << c.vertical;
        // Compares two truths, so without a wheelie an angular drag of 20 fails the test as well.
        EXPECT_EQ(b->m_body->angularDrag == 20, c.wheelie) << c.vertical;
        if (c.wheelie)
            EXPECT_NEAR(b->m_body->centerOfMass().z, b->baseDistance / 1.4f - 2, 1e-4f) << "weight thrown back";
    }
}

TEST(Bike, TwoBikesAreIndependent) {
    BikeScene s;
    BikeController* ridden = s.Bike(kStart);
    BikeController* parked = s.Bike({5, 0.7f, 0});
    ridden->PlayerOn = true;
    s.world.Frames(1);
    s.hub->Vertical = 0.8f;
    // Throttle and steering go into the shared hub, so the parked bike could pick them up if
    // PlayerOn did not hold it back.
    s.hub->Horizontal = 1;
    s.world.Frames(2);
    EXPECT_GT(ridden->coll_rearWheel->motorTorque, 0);
    EXPECT_NE(ridden->coll_frontWheel->steerAngle, 0);
    EXPECT_EQ(parked->coll_rearWheel->motorTorque, 0);
    EXPECT_EQ(parked->coll_frontWheel->steerAngle, 0);

    // Reverse gear on a parked bike gave it torque from any throttle.
    parked->isReverseOn = true;
    s.world.Frames(1);
    EXPECT_EQ(parked->coll_rearWheel->motorTorque, 0);

    // The crash key reaches only the bike the player rides.
    s.world.input().SetKey(Key::I, true);
    s.world.Frames(1);
    s.world.input().SetKey(Key::I, false);
    EXPECT_TRUE(ridden->crashed);
    EXPECT_FALSE(parked->crashed);

    // So does the restart key; and after leaving, the last ridden bike still gets it.
    ridden->PlayerOn = false;
    // Taken before the restart, so the last check shows that the parked bike was not lifted or
    // moved by it.
    const Vector3 parkedAt = parked->transform().position();
    s.hub->restartBike = true;
    s.world.Frames(1);
    s.hub->restartBike = false;
    EXPECT_FALSE(ridden->crashed);
    EXPECT_NEAR(Vector3::Distance(parked->transform().position(), parkedAt), 0, 0.02f);
}

TEST(Bike, ReverseTogglesOnlyAtAStandstill) {
    BikeScene s;
    BikeController* b = s.Bike(kStart);
    b->PlayerOn = true;
    s.world.Seconds(1);  // settle
    b->m_body->velocity = {0, 0, 3};
    s.hub->reverse = true;
    s.world.Frames(1);
    EXPECT_FALSE(b->isReverseOn);
    EXPECT_TRUE(s.hub->reverse) << "the request waits";

    // Speed is cleared before each of the steps that follow, because a step on the suspension can
    // leave a little motion behind, and that would keep the request waiting.
    b->m_body->velocity = Vector3::zero();
    b->m_body->angularVelocity = Vector3::zero();
    s.world.Frames(1);
    b->m_body->velocity = Vector3::zero();
    s.world.Frames(1);
    EXPECT_TRUE(b->isReverseOn);
    EXPECT_FALSE(s.hub->reverse);

    s.hub->Vertical = 0.5f;
    b->m_body->velocity = Vector3::zero();
    s.world.Frames(1);
    // At a standstill the first term is 0 and half throttle gives -0.05 * EngineTorque, a backward
    // drive. The bikeSpeed term works against it as speed builds up.
    EXPECT_NEAR(b->coll_rearWheel->motorTorque, b->bikeSpeed * 50 - 0.5f * b->EngineTorque / 10, 1e-3f);
}

TEST(Bike, SteeringRangeNarrowsWithSpeed) {
    const SteerCurve curve;
    // The angle runs from 20 at speed 0 down to 1 at 100 and is held at those values outside that
    // range. Halfway, at 50, it is (20 + 1) / 2 = 10.5.
    const struct {
        float speed, angle;
    } cases[] = {{-5, 20}, {0, 20}, {50, 10.5f}, {100, 1}, {180, 1}};
    for (const auto& c : cases) EXPECT_NEAR(curve.Evaluate(c.speed), c.angle, 1e-4f) << c.speed;
}

TEST(Bike, CoastingZeroesEveryTorqueAndBrakingInTheAirDoesNotBrake) {
    BikeScene s;
    BikeController* b = s.Bike(kStart);
    b->PlayerOn = true;
    s.world.Seconds(0.5f);
    s.hub->Vertical = 0.8f;
    s.world.Seconds(0.5f);
    // Shows that there was torque to lose; otherwise the zeros below would prove nothing.
    ASSERT_GT(b->coll_rearWheel->motorTorque, 0);
    s.hub->Vertical = 0;
    s.world.Frames(1);
    for (WheelCollider* w : {b->coll_frontWheel.get(), b->coll_rearWheel.get()}) {
        EXPECT_EQ(w->motorTorque, 0);
        EXPECT_EQ(w->brakeTorque, 0);
    }

    // No ground and a start 20 up, so the front wheel touches nothing and full brake input must
    // leave its brake torque at 0.
    BikeScene air(false);
    BikeController* flying = air.Bike({0, 20, 0});
    flying->PlayerOn = true;
    air.world.Frames(1);
    air.hub->Vertical = -1;
    air.world.Frames(1);
    EXPECT_TRUE(flying->isFrontWheelInAir);
    EXPECT_EQ(flying->coll_frontWheel->brakeTorque, 0);
}

TEST(Bike, HardFrontBrakeShiftsWeightForwardAndSoftensTheForkUntilReleased) {
    BikeScene s;
    BikeController* b = s.Bike(kStart);
    b->PlayerOn = true;
    s.world.Seconds(2);  // the fork recovers from its start-up softening
    const float normalFront = b->coll_frontWheel->settings.suspensionSpring.spring;
    ASSERT_EQ(normalFront, b->normalFrontSuspSpring);
    // Gives the bike some speed to brake from, set directly so that no throttle is involved.
    b->m_body->velocity = b->transform().forward() * 8;
    s.hub->Vertical = -1;
    s.world.Frames(1);
    EXPECT_EQ(b->coll_frontWheel->brakeTorque, b->frontBrakePower);
    EXPECT_EQ(b->coll_rearWheel->motorTorque, 0);
    EXPECT_NEAR(b->m_body->centerOfMass().z, 0.05f, 1e-4f);
    EXPECT_LE(b->m_body->centerOfMass().y, -0.1f);
    EXPECT_TRUE(b->forgeBlocked);

    // The fork regains its spring in steps of 500 and not at once: 500 after the first frame, 1500
    // after two more.
    s.hub->Vertical = 0;
    s.world.Frames(1);
    EXPECT_EQ(b->coll_frontWheel->settings.suspensionSpring.spring, 500) << "dropped to 0, then +500";
    s.world.Frames(2);
    EXPECT_EQ(b->coll_frontWheel->settings.suspensionSpring.spring, 1500);
}

namespace {

struct CrashCase {
    Vector3 euler;
    bool crash;
};
class CrashAngles : public ::testing::TestWithParam<CrashCase> {};

}  // namespace

// Angles are compared in the range 0 to 360. A pitch of -40 reads as 320 and lies outside 75..285,
// while 80 lies inside; likewise a roll of 330 is outside 60..300 and 270 inside.
TEST_P(CrashAngles, RollOrPitchInsideTheBandCrashes) {
    const CrashCase c = GetParam();
    // Without ground nothing can be hit, so the angle alone decides within the single frame.
    BikeScene s(false);
    BikeController* b = s.Bike({0, 20, 0});
    b->PlayerOn = true;
    b->transform().SetRotation(Quaternion::Euler(c.euler));
    s.world.Frames(1);
    EXPECT_EQ(b->crashed, c.crash);
    if (c.crash) {
        // A crash also cuts the drive, moves the mass centre to its crash height and sets the drag
        // to 0.1.
        EXPECT_EQ(b->coll_rearWheel->motorTorque, 0);
        EXPECT_NEAR(b->m_body->centerOfMass().y, b->CoMWhenCrahsed, 1e-4f);
        EXPECT_NEAR(b->m_body->drag, 0.1f, 1e-6f);
    }
}

// The default bands: roll 60..300, pitch 75..285.
INSTANTIATE_TEST_SUITE_P(Bike, CrashAngles,
                         ::testing::Values(CrashCase{{0, 0, 30}, false}, CrashCase{{0, 0, 90}, true},
                                           CrashCase{{0, 0, 270}, true}, CrashCase{{0, 0, 330}, false},
                                           CrashCase{{-40, 0, 0}, false},  // a wheelie
                                           CrashCase{{80, 0, 0}, true}));

TEST(Bike, WalkingBackToACrashedBikeRestartsItUprightAndLifted) {
    // The restart needs the player inside a ring: 3 is too near, 12 too far, 7 right. PlayerOn
    // stays false, so it is the tagged object's distance that counts.
    const struct {
        float distance;
        bool restarts;
    } cases[] = {{3, false}, {7, true}, {12, false}};
    for (const auto& c : cases) {
        BikeScene s;
        GameObject* player = s.world.scene().Create("Player");
        player->tag = "Player";
        player->transform().SetPosition({c.distance, 0, 0});
        BikeController* b = s.Bike(kStart);
        s.world.Frames(1);
        b->crashed = true;
        // Lying on its side at roll 80 with a heading of 30. The restart must clear the roll, keep
        // the heading and raise the bike.
        b->transform().SetRotation(Quaternion::Euler(0, 30, 80));
        const float y = b->transform().position().y;
        s.world.Frames(2);
        EXPECT_EQ(!b->crashed, c.restarts) << c.distance;
        if (!c.restarts) continue;
        const Vector3 e = b->transform().eulerAngles();
        EXPECT_NEAR(Mathf::DeltaAngle(0, e.z), 0, 1) << c.distance;
        EXPECT_NEAR(e.y, 30, 1) << c.distance;
        EXPECT_GT(b->transform().position().y, y + 0.05f) << c.distance;
    }
}

TEST(Bike, FullRestartGoesToTheStartSpot) {
    BikeScene s;
    // Begins far from the start spot, so arriving at x 0, z -11 cannot be mistaken for a restart
    // on the spot. The height gets a wider margin because physics runs in the same frame.
    BikeController* b = s.Bike({40, 0.7f, 40});
    b->PlayerOn = true;
    s.world.Frames(1);
    s.hub->restartBike = s.hub->fullRestartBike = true;
    s.world.Frames(1);
    const Vector3 p = b->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.z, -11, 1e-3f);
    EXPECT_NEAR(p.y, 1.1f, 0.05f);
}

TEST(Bike, MissingInputHubLogsOnceAndSkipsThePhysicsStep) {
    BikeScene s;
    BikeController* b = s.Bike(kStart);
    // The hub goes after the bike is built, since Bike() looks it up on this object. From here on
    // s.hub must not be used.
    s.world.scene().DestroyImmediate(s.world.scene().Find("gameScenario"));
    ScopedLogCapture cap;
    s.world.Frames(5);
    EXPECT_TRUE(cap.Contains("no input hub"));
    // Five frames pass without a hub, yet the message may appear just once.
    EXPECT_EQ(cap.Count("no input hub"), 1);
    EXPECT_EQ(b->bikeSpeed, 0);
}
