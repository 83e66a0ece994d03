// A road car built from its world template and left parked falls asleep, so the physics step
// skips it; whatever acts on it (a shove, a hook's pull at a point, a body crashing into it, a
// driver's throttle) wakes it and it moves.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "vehicles/drive/VehicleFixture.h"
#include "world/templates/VehicleTemplates.h"

namespace isles {
namespace {

/// Counts the trigger contacts its object receives.
class TriggerLog final : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override {
        // Contacts with other objects are left out, so the count is the walker's alone.
        if (other.gameObject().name == "Walker") ++walkerEnters;
    }
    int walkerEnters = 0;
};

// A sedan from its template, placed before it is switched on so that it starts at its parking
// place. Each test makes its own, awake at first, and must give it time to settle.
struct ParkedCar {
    ParkedCar() {
        car = s.scene().Instantiate(VehicleTemplates::For(VehicleModel::Sedan));
        car->transform().SetPosition({0, 0.2f, 0});
        car->SetActive(true);
        manager = car->GetComponent<VehicleManagerOld>();
        body = car->GetComponent<Rigidbody>();
    }
    Vector3 Position() const { return car->transform().position(); }

    // Declared before the scene, so it is set up first and torn down last, and encloses the car's
    // whole life.
    testing::ScopedVehiclePrefs prefs;
    testing::VehicleScene s{0.02f, {200, 1, 200}};
    GameObject* car = nullptr;
    VehicleManagerOld* manager = nullptr;
    Rigidbody* body = nullptr;
};

TEST(ParkedVehicle, FallsAsleepOnItsWheelsAndStaysPut) {
    ParkedCar p;
    ASSERT_NE(p.body, nullptr);
    p.s.world.Seconds(5);
    EXPECT_TRUE(p.body->IsSleeping()) << "its own downforce no longer holds it awake";
    // The place is noted only after five seconds, so settling on the springs does not count as
    // drift.
    const Vector3 parked = p.Position();
    p.s.world.Seconds(3);
    EXPECT_TRUE(p.body->IsSleeping());
    EXPECT_LT(Vector3::Distance(p.Position(), parked), 1e-4f);
    // A car lying on its body could sleep too; grounded wheels show that it stands on them.
    for (WheelCollider* w : p.car->GetComponentsInChildren<WheelCollider>()) EXPECT_TRUE(w->isGrounded()) << w->gameObject().name;
}

TEST(ParkedVehicle, ItsEnterTriggerStillMeetsABodyWalkingIntoIt) {
    ParkedCar p;
    auto* log = p.car->AddComponent<TriggerLog>();
    p.s.world.Seconds(5);
    ASSERT_TRUE(p.body->IsSleeping());
    GameObject* walker = p.s.scene().Create("Walker");
    // From 6 units away at 2 units a second the walker covers about 4 in the two seconds below,
    // ending about 2 from the car's origin.
    walker->transform().SetPosition(p.Position() + Vector3{6, 1, 0});
    auto* rb = walker->AddComponent<Rigidbody>();
    rb->SetFreezeRotation(true);
    // Without gravity the walker keeps its height and its straight path to the trigger.
    rb->useGravity = false;
    rb->velocity = {-2, 0, 0};
    walker->AddComponent<CapsuleCollider>();
    p.s.world.Seconds(2);
    EXPECT_EQ(log->walkerEnters, 1);
    EXPECT_TRUE(p.body->IsSleeping()) << "a trigger contact does not shake the car";
}

TEST(ParkedVehicle, WakesAndMovesWhenShovedPulledHitOrDriven) {
    struct Case {
        const char* what;
        std::function<void(ParkedCar&)> act;
    };
    const Case cases[] = {
        {"a shove", [](ParkedCar& p) { p.body->AddForce({0, 0, 4}, ForceMode::VelocityChange); }},
        {"a pull at a point, as the hook pulls",
         [](ParkedCar& p) { p.body->AddForceAtPosition({0, 0, 6000}, p.Position() + Vector3{0.5f, 1, 2}, ForceMode::Impulse); }},
        {"a crate crashing into it",
         [](ParkedCar& p) {
             GameObject* crate = p.s.scene().Create("Crate");
             // Five units at 12 a second take about 0.4 seconds, so the crash falls well inside
             // the one second the test waits.
             crate->transform().SetPosition(p.Position() + Vector3{0, 1, -5});
             auto* rb = crate->AddComponent<Rigidbody>();
             rb->mass = 800;
             rb->velocity = {0, 0, 12};
             crate->AddComponent<BoxCollider>()->SetSize({1.2f, 1.2f, 1.2f});
         }},
        {"a seated driver's throttle",
         [](ParkedCar& p) {
             // The driver is seated first; the throttle is then set on the player, not on the car.
             p.s.Seat(*p.manager);
             p.s.player->V = 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh car for each case, so a push from one cannot help the next.
        ParkedCar p;
        p.s.world.Seconds(5);
        ASSERT_TRUE(p.body->IsSleeping());
        const Vector3 parked = p.Position();
        c.act(p);
        p.s.world.Seconds(1);
        // Both checks are needed: a car could wake without moving far, or be found displaced but
        // already asleep again.
        EXPECT_FALSE(p.body->IsSleeping());
        EXPECT_GT(Vector3::Distance(p.Position(), parked), 0.3f);
    }
}

}  // namespace
}  // namespace isles
