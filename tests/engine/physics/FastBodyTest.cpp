// Bodies fast enough to cross a wall within one step, and bolted props torn loose by them.
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsScene.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "engine/scene/Behaviour.h"

using namespace isles;
using isles::testing::PhysicsScene;

namespace {

class ImpactLog : public Behaviour {
public:
    std::vector<float> impacts;
    // Only the length is kept, so both sides of an impact can be compared with the same positive
    // speed.
    void OnCollisionEnter(const Collision& c) override { impacts.push_back(c.relativeVelocity.magnitude()); }
};

/// A thin static wall across the x axis at x = 53, where no step of a shot lands on it.
GameObject* Wall(PhysicsScene& s, int layer = 0) {
    GameObject* wall = s.scene().Create("Wall");
    wall->layer = layer;
    wall->transform().SetPosition({53, 2, 0});
    wall->AddComponent<BoxCollider>()->SetSize({0.2f, 4, 20});
    return wall;
}

/// A car-sized box fired along +x without gravity.
Rigidbody* Shot(PhysicsScene& s, float speed) {
    Rigidbody* car = s.Body("Car", {0, 2, 0}, 1500);
    car->transform().SetLocalScale({4, 1.4f, 2});
    car->useGravity = false;
    car->velocity = {speed, 0, 0};
    return car;
}

}  // namespace

TEST(FastBodies, StopAtAThinWallAtAnySpeedAndReportTheFullImpact) {
    for (float speed : {15.f, 60.f, 400.f, 1000.f}) {
        SCOPED_TRACE(speed);
        PhysicsScene s;
        GameObject* wall = Wall(s);
        Rigidbody* car = Shot(s, speed);
        auto* log = car->gameObject().AddComponent<ImpactLog>();
        auto* wallLog = wall->AddComponent<ImpactLog>();
        // The car's front starts at x = 2 and the wall's near face is at 52.9. The slowest shot,
        // at 15 m/s, needs about 3.4 s for that gap, so 4 s covers every speed.
        s.Seconds(4);
        EXPECT_LT(car->transform().position().x, 53) << "passed through the wall";
        ASSERT_FALSE(log->impacts.empty());
        // The reported speed must be the one before the wall stopped the car; a value taken
        // afterwards would be far too low.
        EXPECT_NEAR(log->impacts.front(), speed, speed * 0.05f);
        ASSERT_FALSE(wallLog->impacts.empty());
        EXPECT_NEAR(wallLog->impacts.front(), speed, speed * 0.05f);
    }
}

TEST(FastBodies, IgnoredLayersStayIgnoredByTheSweep) {
    PhysicsScene s;
    Wall(s, 8);
    Rigidbody* car = Shot(s, 300);
    car->gameObject().layer = 9;
    s.physics().IgnoreLayerCollision(8, 9);
    s.Seconds(0.5f);
    // Unhindered, the car covers 300 * 0.5 = 150 m, while a car held by the wall would stay short
    // of 53.
    EXPECT_GT(car->transform().position().x, 140);
}

TEST(FastBodies, BoltedPropHoldsAgainstAPushAndBreaksForGood) {
    PhysicsScene s;
    s.Ground();
    Rigidbody* post = s.Body("Post", {0, 1.5f, 0}, 150);
    post->transform().SetLocalScale({0.3f, 3, 0.3f});
    auto* bolt = post->gameObject().AddComponent<FixedJoint>();
    // The anchor is in the post's local space, where the scale of 3 turns -0.5 into 1.5 m, placing
    // the bolt at the post's foot at y = 0.
    bolt->anchor = {0, -0.5f, 0};
    bolt->breakForce = 30000;
    s.Seconds(1);
    ASSERT_TRUE(bolt->active());
    // A walker leaning on it: well under the break force.
    for (int i = 0; i < 50; ++i) {
        // The push is applied again before each frame to make it lasting; 2000 is a fifteenth of
        // the break force.
        post->AddForce({2000, 0, 0});
        s.Frames(1);
    }
    EXPECT_FALSE(bolt->broken());
    EXPECT_NEAR(post->transform().position().x, 0, 0.02f);

    Rigidbody* car = s.Body("Car", {-6, 0.8f, 0}, 1500);
    car->transform().SetLocalScale({4, 1.4f, 2});
    car->velocity = {15, 0, 0};
    s.Seconds(2);
    EXPECT_TRUE(bolt->broken());
    EXPECT_FALSE(bolt->active());
    // The centre of the standing post is at 1.5, so a height below 0.6 means that it has fallen
    // over.
    EXPECT_LT(post->transform().position().y, 0.6f) << "knocked over";
    EXPECT_GT(car->transform().position().x, 0) << "the car went on through";

    // Reactivating the object gives the joint an occasion to be made again, and the break has to
    // outlast it.
    post->gameObject().SetActive(false);
    s.Frames(1);
    post->gameObject().SetActive(true);
    s.Frames(2);
    EXPECT_FALSE(bolt->active()) << "a broken bolt is not remade";
}
