/*
 * Simulates cars on flat ground, a moving deck and a raft, and checks suspension height, wheel
 * load, grip, spin and the reported ground contact. Car builds a body with four wheel children;
 * Motor, Brake and Steer just write to the wheels, and the effect shows once the scene is stepped.
 * Most tests therefore let the car settle, change something, step again and compare. The friction
 * curve is also evaluated by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "PhysicsScene.h"
#include "engine/core/Time.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Behaviour.h"

using namespace isles;
using isles::testing::PhysicsScene;

namespace {

/// A 1000 kg car body with four wheels sharing one tuning (by default 0.3 m of travel resting
/// halfway); index 0, 1 front, 2, 3 rear.
struct Car {
    Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;

    Car(PhysicsScene& s, Vector3 position, Transform* parent = nullptr, const WheelSettings& tune = {}) {
        GameObject* root = s.scene().Create("Car", parent);
        root->transform().SetPosition(position);
        root->AddComponent<BoxCollider>()->SetSize({1.8f, 0.6f, 4});
        body = root->AddComponent<Rigidbody>();
        body->mass = 1000;
        // Lowers the centre of mass to the height of the wheels' mounting points.
        body->SetCenterOfMass({0, -0.3f, 0});
        // The order matters: Motor and Steer pick wheels by index. It runs front left, front
        // right, rear left, rear right, with +z forward.
        const Vector3 spots[] = {{-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f}, {0.9f, -0.3f, -1.4f}};
        for (Vector3 p : spots) {
            GameObject* w = s.scene().Create("Wheel", &root->transform());
            w->transform().SetLocalPosition(p);
            auto* wc = w->AddComponent<WheelCollider>();
            wc->radius = 0.35f;
            wc->settings = tune;
            wheels.push_back(wc);
        }
    }
    // The torque is given to each rear wheel, so Motor(600) applies 1200 in total.
    void Motor(float torque) {
        wheels[2]->motorTorque = wheels[3]->motorTorque = torque;
    }
    void Brake(float torque) {
        for (auto* w : wheels) w->brakeTorque = torque;
    }
    void Steer(float angle) { wheels[0]->steerAngle = wheels[1]->steerAngle = angle; }
    // Signed speed along the car's nose: negative in reverse, and sideways sliding adds nothing.
    float ForwardSpeed() const { return Vector3::Dot(body->velocity, body->transform().forward()); }
};

/// Moves its object 3 m along +x over a second, then holds it there.
class PlankSlider final : public Behaviour {
public:
    void FixedUpdate() override {
        if (moved_ >= 3) return;
        // The second term cuts the last step so the total does not run past 3 m; a 0.02 s step
        // otherwise covers 0.06 m.
        const float step = std::min(3 * Time::deltaTime(), 3 - moved_);
        transform().SetPosition(transform().position() + Vector3{step, 0, 0});
        moved_ += step;
    }

private:
    float moved_ = 0;
};

}  // namespace

TEST(WheelCollider, CarSettlesOnItsSuspension) {
    PhysicsScene s;
    s.Ground();
    Car car(s, {0, 1.2f, 0});
    s.Seconds(3);
    EXPECT_LT(car.body->speed(), 0.05f);
    for (WheelCollider* w : car.wheels) {
        ASSERT_TRUE(w->isGrounded());
        // 1000 kg shared by four evenly placed wheels is 250 kg each, a load of about 2452 N.
        EXPECT_NEAR(w->sprungMass(), 250, 1e-3f);
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, 250 * 9.81f, 100) << "each wheel carries its share";
        Vector3 p;
        Quaternion q;
        w->GetWorldPose(p, q);
        // A wheel resting on ground at y = 0 has its centre one radius up.
        EXPECT_NEAR(p.y, 0.35f, 0.03f) << "the wheel mesh touches the ground";
    }
    // Rest halfway along the travel: hard point 0.15 m above the wheel centre.
    EXPECT_NEAR(car.body->transform().position().y, 0.35f + 0.15f + 0.3f, 0.03f);
    EXPECT_LT(Quaternion::Angle(car.body->transform().rotation(), Quaternion::identity()), 1.f);
}

TEST(WheelCollider, MotorAcceleratesBrakeStopsSteerTurns) {
    PhysicsScene s;
    // The ground is larger than the default to leave room for the run.
    s.Ground({400, 1, 400});
    // Starts just above the resting height of 0.8, so one second is enough to settle before the
    // motor is used.
    Car car(s, {0, 0.85f, 0});
    s.Seconds(1);
    car.Motor(600);
    s.Seconds(3);
    const float speed = car.ForwardSpeed();
    EXPECT_GT(speed, 4);
    EXPECT_GT(car.wheels[2]->rpm(), 0);
    // Turns rpm into surface speed: rpm x 2 pi / 60 x radius, so about 273 rpm is 10 m/s.
    EXPECT_NEAR(car.wheels[0]->rpm() * 2 * Mathf::PI / 60 * 0.35f, speed, 1.0f) << "front wheels roll with the car";
    EXPECT_NEAR(car.body->transform().position().x, 0, 0.2f) << "drives straight";

    car.Steer(20);
    s.Seconds(2);
    const float yaw = car.body->transform().eulerAngles().y;
    // A left turn would read either below zero or above 180, so the two bounds together prove the
    // direction.
    EXPECT_GT(yaw, 10);
    EXPECT_LT(yaw, 180) << "turned right for a positive steer angle";
    EXPECT_GT(car.body->transform().position().x, 1);

    car.Steer(0);
    car.Motor(0);
    car.Brake(3000);
    s.Seconds(4);
    EXPECT_LT(car.body->speed(), 0.05f);
    EXPECT_NEAR(car.wheels[2]->rpm(), 0, 1) << "braked wheels are held";
    // Having stopped is not enough: a braked car must also not creep over the next two seconds.
    const Vector3 parked = car.body->transform().position();
    s.Seconds(2);
    EXPECT_LT(Vector3::Distance(car.body->transform().position(), parked), 0.01f);
}

TEST(WheelCollider, GroundHitNamesTheMaterialUnderTheWheel) {
    PhysicsScene s;
    BoxCollider* ground = s.Ground();
    auto grass = std::make_shared<PhysicMaterial>();
    // The name already has the instance suffix; material() must return it as it is, without a
    // second one.
    grass->name = "Grass (Instance)";
    ground->SetMaterial(grass);
    Car car(s, {0, 0.85f, 0});
    s.Seconds(1);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->material()->name, "Grass (Instance)");
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
    // Lifted out of reach, the wheel must drop its contact within one frame and not go on
    // reporting the old hit.
    car.body->transform().SetPosition({0, 20, 0});
    s.Frames(1);
    EXPECT_FALSE(car.wheels[0]->isGrounded());
    EXPECT_FALSE(car.wheels[0]->GetGroundHit(hit));
}

TEST(WheelCollider, CarRidesAMovingPlatform) {
    PhysicsScene s;
    GameObject* deck = s.scene().Create("Trailer");
    deck->AddComponent<BoxCollider>()->SetSize({6, 0.5f, 10});
    auto* deckBody = deck->AddComponent<Rigidbody>();
    deckBody->isKinematic = true;
    Car car(s, {0, 1.2f, 0});
    // With the wheels braked the deck drags the car along by tyre grip; free wheels could roll as
    // the deck slid beneath them.
    car.Brake(2000);
    s.Seconds(2);
    for (int i = 0; i < 100; ++i) {
        // 0.04 m in a 0.02 s frame is 2 m/s, the speed the car is expected to reach.
        deck->transform().SetPosition(deck->transform().position() + Vector3{0.04f, 0, 0});
        s.Frames(1);
    }
    EXPECT_NEAR(car.body->velocity.x, 2, 0.3f) << "carried by the deck it stands on";
    EXPECT_NEAR(car.body->transform().position().x, deck->transform().position().x, 0.5f);
}

TEST(WheelCollider, GroundReactionPushesADynamicBodyUnderneath) {
    PhysicsScene s;
    s.Ground();
    GameObject* raft = s.scene().Create("Raft");
    raft->transform().SetPosition({0, 0.25f, 0});
    raft->AddComponent<BoxCollider>()->SetSize({6, 0.5f, 10});
    auto* raftBody = raft->AddComponent<Rigidbody>();
    raftBody->mass = 500;
    raftBody->useGravity = false;
    // Leaves the raft free to move vertically and in no other way.
    raftBody->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                            RigidbodyConstraints::FreezeRotation;
    Car car(s, {0, 1.4f, 0});
    s.Seconds(1);
    // Without gravity of its own, the raft is held down by the car's weight through the wheels only.
    EXPECT_NEAR(raft->transform().position().y, 0.25f, 0.02f);
    EXPECT_LT(raftBody->velocity.y, 0.01f);
    car.body->gameObject().SetActive(false);
    // At 0.5 m/s for half a second the raft can rise 0.25 m, from 0.25 to about 0.5, well past the
    // 0.4 checked.
    raftBody->velocity = {0, 0.5f, 0};
    s.Seconds(0.5f);
    EXPECT_GT(raft->transform().position().y, 0.4f) << "nothing holds it once the car is gone";
}

TEST(WheelCollider, SettingsSetTheRideHeightAndTheGrip) {
    {
        PhysicsScene s;
        s.Ground();
        WheelSettings high;
        // The hard point rests at (1 - 0.2) x 0.3 = 0.24 m above the wheel centre, against 0.15 m
        // for the default halfway setting.
        high.suspensionSpring.targetPosition = 0.2f;
        Car car(s, {0, 1.2f, 0}, nullptr, high);
        s.Seconds(3);
        // Resting a fifth of the way along the 0.3 m travel: hard point 0.24 m above the wheel centre.
        EXPECT_NEAR(car.body->transform().position().y, 0.35f + 0.24f + 0.3f, 0.03f);
    }
    {
        PhysicsScene s;
        s.Ground();
        WheelSettings slick;
        slick.forwardFriction.stiffness = 0;
        Car car(s, {0, 0.85f, 0}, nullptr, slick);
        s.Seconds(1);
        car.Motor(600);
        s.Seconds(2);
        EXPECT_LT(std::fabs(car.ForwardSpeed()), 0.1f) << "tyres without forward grip cannot push";
        // 500 rpm is about 18 m/s at the tyre's surface while the car itself stands still.
        EXPECT_GT(car.wheels[2]->rpm(), 500) << "the driven wheels spin freely";
    }
}

TEST(WheelFrictionCurve, RisesPeaksAndLevelsOff) {
    // Peak 1 at slip 0.4, level 0.5 from slip 0.8, scaled by 2. Slip 0.2 is half way up, 0.5 x 2 =
    // 1; slip 0.6 is midway between peak and level, 0.75 x 2 = 1.5. The sign of the slip is
    // ignored.
    WheelFrictionCurve c{0.4f, 1, 0.8f, 0.5f, 2};
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(0.2f), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(-0.4f), 2);
    EXPECT_FLOAT_EQ(c.Evaluate(0.6f), 1.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(5), 1);
}

// A sleeping car keeps its wheels' last rays; each of these changes what a ray meets, and the
// wheels see it within a step.
TEST(WheelCollider, ASleepingCarsWheelsSeeTheGroundChange) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture and get what they need as
        // arguments.
        void (*change)(PhysicsScene&, BoxCollider& ground, Car& car);
        bool grounded;
        const char* under;  // the object the rear left wheel meets
    };
    const Case cases[] = {
        {"the ground switched off", [](PhysicsScene&, BoxCollider& g, Car&) { g.SetEnabled(false); }, false, ""},
        {"the ground moved away", [](PhysicsScene&, BoxCollider& g, Car&) { g.transform().SetPosition({0, -5, 0}); }, false, ""},
        {"a plank slid under the wheel",
         [](PhysicsScene& s, BoxCollider&, Car& car) {
             GameObject* plank = s.scene().Create("Plank");
             // Starts 3 m to the left, the distance PlankSlider covers, and 0.3 m below the
             // wheel's mounting point, which puts it above the ground so that a ray going down
             // meets it first.
             plank->transform().SetPosition(car.wheels[2]->transform().position() + Vector3{-3, -0.3f, 0});
             plank->AddComponent<BoxCollider>()->SetSize({1, 0.05f, 0.6f});
             auto* rb = plank->AddComponent<Rigidbody>();
             rb->useGravity = false;
             rb->isKinematic = true;
             plank->AddComponent<PlankSlider>();
         },
         true, "Plank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsScene s;
        BoxCollider* ground = s.Ground();
        Car car(s, {0, 1.2f, 0});
        s.Seconds(5);
        // The change has to reach a car that is already asleep, so the test stops here if it is
        // still awake.
        ASSERT_TRUE(car.body->IsSleeping());
        ASSERT_TRUE(car.wheels[2]->isGrounded());
        c.change(s, *ground, car);
        // One second also gives the plank time to finish its slide.
        s.Seconds(1);
        EXPECT_EQ(car.wheels[2]->isGrounded(), c.grounded);
        WheelHit hit;
        if (c.grounded && car.wheels[2]->GetGroundHit(hit)) EXPECT_EQ(hit.collider->gameObject().name, c.under);
    }
}
