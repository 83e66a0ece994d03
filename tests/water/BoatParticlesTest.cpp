/*
 * Checks how a boat's wake follows its speed, both whether it is shown and how fast it emits. Each
 * boat hangs 50 m up without gravity, and its velocity is set again before every frame, so speed
 * is the only thing that changes.
 */
#include <gtest/gtest.h>

#include "WaterScene.h"
#include "engine/render/ParticleSystem.h"
#include "water/BoatParticles.h"
#include "water/WaterSetup.h"

using namespace isles;
using isles::testing::WaterScene;

TEST(BoatParticles, WakeShowsAboveMinSpeedOneFrameLate) {
    WaterScene s;
    Rigidbody* body = s.Body("Boat", {0, 50, 0});
    body->useGravity = false;
    ConfigureBoat(body->gameObject());
    auto* wake = body->gameObject().GetComponentInChildren<BoatParticles>(true);
    ASSERT_NE(wake, nullptr);
    ASSERT_EQ(wake->MinSpeed, 5);
    GameObject& particles = wake->TheParticels->gameObject();

    // A speed of exactly 5 hides the wake: the first 5 still shows it because of the 6 before, the
    // second does not.
    struct Step {
        float speed;
        bool visibleAfter;
    };
    // Each frame shows the wake by the speed of the frame before.
    const Step steps[] = {{6, false}, {6, true}, {5, true}, {5, false}, {4.9f, false}, {20, false}, {20, true}};
    int frame = 0;
    for (const Step& st : steps) {
        body->velocity = {st.speed, 0, 0};
        s.world.Frames(1);
        EXPECT_EQ(particles.activeSelf(), st.visibleAfter) << "frame " << frame;
        ++frame;
    }
    EXPECT_NEAR(wake->Speed, 20, 0.01f);
}

TEST(BoatParticles, WakeRunsFasterWithTheBoat) {
    auto emitted = [](float speed) {
        WaterScene s;
        Rigidbody* body = s.Body("Boat", {0, 50, 0});
        body->useGravity = false;
        ConfigureBoat(body->gameObject());
        auto* wake = body->gameObject().GetComponentInChildren<BoatParticles>(true);
        wake->TheParticels->rateOverTime = 20;
        // Long lives and a high limit keep every particle, so the count is the number emitted in
        // ten frames.
        wake->TheParticels->startLifetimeMin = wake->TheParticels->startLifetimeMax = 100;
        wake->TheParticels->maxParticles = 10000;
        for (int i = 0; i < 10; ++i) {
            body->velocity = {speed, 0, 0};
            s.world.Frames(1);
        }
        return wake->TheParticels->particleCount();
    };
    const int slow = emitted(6), fast = emitted(18);
    EXPECT_GT(slow, 0);
    // Three times the speed must give more than twice the particles.
    EXPECT_GT(fast, slow * 2);
}
