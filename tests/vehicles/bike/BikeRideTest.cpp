/*
 * Rides a motorbike for seconds of game time and checks what comes of it: speed, gears, a straight
 * course, and skid decals that appear and vanish. The first two tests write the control hub
 * themselves, while the last enables the key feeder and reads what it wrote. Bike() sets the
 * scene's hub pointer, so it has to run before the hub is used. Frames last 0.02 s.
 */
#include <gtest/gtest.h>

#include "BikeScene.h"
#include "common/TimedDestroy.h"
#include "engine/scene/Scene.h"

using namespace isles;
using isles::testing::BikeScene;

namespace {

int SkidMarks(Scene& scene) {
    int n = 0;
    for (TimedDestroy* t : scene.FindObjectsOfType<TimedDestroy>())
        if (t->gameObject().name == "SkidMark") ++n;
    return n;
}

}  // namespace

TEST(BikeRide, AcceleratesUprightThroughTheGears) {
    BikeScene s;
    BikeController* b = s.Bike({0, 0.7f, 0});
    b->PlayerOn = true;
    s.world.Seconds(1);
    s.hub->Vertical = 1 / 1.112f;
    s.world.Seconds(4);
    EXPECT_FALSE(b->crashed);
    EXPECT_GT(b->bikeSpeed, 30);
    EXPECT_GT(b->CurrentGear, 0);
    EXPECT_GT(b->transform().position().z, 10) << "it rides forward";
    EXPECT_LT(std::fabs(b->transform().position().x), 2) << "and straight";
}

TEST(BikeRide, RearBrakeSlideLaysDecalsThatFadeAway) {
    BikeScene s;
    MotorbikeSetup setup;
    // Shortened so that the final wait of 1 s outlasts the decals.
    setup.skidLifeTime = 0.6f;
    setup.skidShrinkTime = 0.2f;
    BikeController* b = s.Bike({0, 0.7f, 0}, setup);
    b->PlayerOn = true;
    s.world.Seconds(1);
    b->m_body->velocity = b->transform().forward() * 12;
    s.hub->rearBrakeOn = true;
    // -1 means no slide yet, which keeps it apart from a slide with zero marks. The loop gives up
    // after 40 frames, 0.8 s.
    int firstMarks = -1;
    for (int i = 0; i < 40 && firstMarks < 0; ++i) {
        s.world.Frames(1);
        if (b->coll_rearWheel->settings.sidewaysFriction.stiffness < 0.5f) firstMarks = SkidMarks(s.world.scene());
    }
    ASSERT_GE(firstMarks, 0) << "the rear tyre loses its grip";
    EXPECT_EQ(firstMarks, 0) << "the first contact only marks the spot";
    s.world.Frames(5);
    EXPECT_GT(SkidMarks(s.world.scene()), 2);
    s.hub->rearBrakeOn = false;
    s.world.Seconds(1);
    EXPECT_EQ(SkidMarks(s.world.scene()), 0);
}

TEST(BikeInput, KeysFillTheHub) {
    struct Case {
        Key key;
        bool two;
        float vertical;
    };
    const Case cases[] = {{Key::W, false, 1 / 1.112f}, {Key::W, true, 1}, {Key::S, false, -1}};
    for (const Case& c : cases) {
        BikeScene s;
        // Set before Bike(), which passes it on to the key feeder.
        s.keys = true;
        s.Bike({0, 0.7f, 0});
        s.world.input().SetKey(c.key, true);
        s.world.input().SetKey(Key::Alpha2, c.two);
        s.world.input().SetKey(Key::F, true);
        s.world.Seconds(1);
        EXPECT_NEAR(s.hub->Vertical, c.vertical, 1e-4f);
        EXPECT_NEAR(s.hub->VerticalMassShift, 1, 1e-4f);
        s.world.input().SetKey(Key::F, false);
        s.world.input().SetKey(Key::R, true);
        // Letting go takes effect within one frame, whereas the full values above were given a
        // second to build up.
        s.world.Frames(1);
        EXPECT_EQ(s.hub->VerticalMassShift, 0);
        EXPECT_TRUE(s.hub->restartBike);
    }
}
