// The vehicle manager's rules: AI route and speed, obstacle probes, damage, cargo, pickups.
#include <gtest/gtest.h>

#include "engine/core/Time.h"

#include <vector>

#include "VehicleFixture.h"
#include "characters/CharacterSetup.h"
#include "characters/NPC.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "engine/ui/Slider.h"
#include "helicopter/HelicopterController.h"
#include "vehicles/AutoShop.h"
#include "common/Coin.h"
#include "engine/prefs/Prefs.h"
#include "common/CardsShowFace.h"
#include "common/CardFace.h"
#include "aeroplane/AeroplaneUserControl2Axis.h"
#include "vehicles/ArcadeCarController.h"

namespace isles {
namespace {

using testing::VehicleScene;

/// A bare vehicle: manager and body, no drive component.
VehicleManagerOld& Bare(VehicleScene& s, const char* name, float mass, Vector3 at = {}) {
    GameObject* go = s.scene().Create(name);
    go->transform().SetPosition(at);
    go->AddComponent<Rigidbody>()->mass = mass;
    return *go->AddComponent<VehicleManagerOld>();
}

// Setting AIDriver by hand to an NPC parented to the vehicle is enough to switch on the AI rules
// without the full driver setup. The NPC is returned so a test can check the boarding request.
NPC& Driver(VehicleScene& s, VehicleManagerOld& v) {
    NPC* npc = s.scene().Create("Driver", &v.transform())->AddComponent<NPC>();
    v.AIDriver = npc;
    return *npc;
}

// WhichDest starts at 0. The car is put 1 m from its present target and AIControl is called
// directly, so each call counts as an arrival and moves the index one place. Forward gives 1, 2, 3
// and then wraps to 0; in reverse the first step already wraps, from 0 to 3.
TEST(VehicleManagerAi, WalksTheRouteForwardOrBackwardsAndWraps) {
    struct Case {
        bool reverse;
        std::vector<int> visits;
    };
    for (const Case& c : {Case{false, {1, 2, 3, 0, 1}}, Case{true, {3, 2, 1, 0, 3}}}) {
        VehicleScene s;
        VehicleManagerOld& v = Bare(s, "Car", 1000);
        NPC& npc = Driver(s, v);
        for (int i = 0; i < 4; ++i) v.Destinations.emplace_back(&s.scene().Create("Waypoint")->transform());
        for (size_t i = 0; i < 4; ++i) v.Destinations[i]->SetPosition({i == 1 || i == 2 ? 50.f : 0.f, 0, i >= 2 ? 50.f : 0.f});
        v.ReverseDest = c.reverse;
        std::vector<int> seen;
        for (size_t i = 0; i < c.visits.size(); ++i) {
            v.transform().SetPosition(v.Destinations[size_t(v.WhichDest)]->position() + Vector3{1, 0, 0});
            v.AIControl();
            seen.push_back(v.WhichDest);
        }
        EXPECT_EQ(seen, c.visits) << (c.reverse ? "ReverseDest" : "forward");
        EXPECT_TRUE(npc.EnterVehicle) << "the driver is asked to board";
        EXPECT_EQ(npc.AICar.get(), &v.gameObject());
    }
}

// Braking needs both conditions. At 8 m/s and 15 m the drag rises to 2.5; dropping the speed to 4
// or stretching the distance to 25 leaves it at 0.02. The limits lie between 4 and 8 m/s and
// between 15 and 25 m, and the table doesn't pin them closer.
TEST(VehicleManagerAi, BrakesWithDragNearItsTargetOnlyWhenFast) {
    struct Case {
        float speed, dist, drag;
    };
    for (const Case& c : {Case{8, 15, 2.5f}, Case{4, 15, 0.02f}, Case{8, 25, 0.02f}}) {
        VehicleScene s;
        VehicleManagerOld& v = Bare(s, "Car", 1000);
        Driver(s, v);
        s.world.Frames(1);
        v.rbdy->velocity = {0, 0, c.speed};
        v.Dist = c.dist;
        v.ManualUpdate();
        EXPECT_FLOAT_EQ(v.rbdy->drag, c.drag) << c.speed << " m/s at " << c.dist << " m";
        EXPECT_TRUE(v.IsAi);
    }
    VehicleScene s;
    VehicleManagerOld& v = Bare(s, "Car", 1000);
    s.world.Frames(1);
    v.rbdy->velocity = {0, 0, 8};
    v.Dist = 10;
    v.ManualUpdate();
    EXPECT_FLOAT_EQ(v.rbdy->drag, 0.02f) << "no AI driver, no AI drag";
    EXPECT_FALSE(v.IsAi);
}

// One car goes through three phases: clear road, wall ahead, wall gone. IsReverse here means that
// an obstacle is seen, not that the car drives backwards: Throttle stays positive at 0.5 while it
// is set.
TEST(VehicleManagerAi, AnObstacleAheadHalvesTheThrottleAndFreezesTheSteering) {
    VehicleScene s;
    GameObject* body = s.CarBody("Traffic", {0, 0.3f, 0});
    VehicleManagerOld& v = ConfigureRoadCar(*body, CarSpec{.arcade = true});
    CharacterSetup::ConfigureAiDriver(*body, {&s.scene().Create("Waypoint")->transform()});
    v.Destinations[0]->SetPosition({0, 0, 200});
    v.rbdy->isKinematic = true;
    auto* car = body->GetComponent<ArcadeCarController>();
    body->transform().SetRotation(Quaternion::Euler(0, 20, 0));
    s.world.Frames(2);
    EXPECT_FALSE(v.IsReverse);
    EXPECT_FLOAT_EQ(car->Throttle, 1);
    // Kept for the last phase too, which expects the pilot's heading to stay the same while the
    // body turns under it. Steering is the signed difference: a heading of 0 with the body at 20
    // degrees would give -20.
    const float heading = v.TheAgent->yaw();
    EXPECT_NEAR(car->CurrentSteerAngle(), Mathf::DeltaAngle(20, heading), 0.01f) << "copies the pilot's heading";

    GameObject* wall = s.scene().Create("Wall");
    wall->AddComponent<BoxCollider>()->SetSize({10, 4, 1});
    // Puts the wall 6 m ahead and 1 m up in the car's own space and turns it with the car. It has
    // to be called again after the body turns, or the wall would stay where the old heading
    // pointed.
    auto placeWall = [&] { wall->transform().SetPositionAndRotation(body->transform().TransformPoint({0, 1, 6}), body->transform().rotation()); };
    placeWall();
    s.world.Frames(2);  // the probes see it in one frame, the wheels at the next physics step
    EXPECT_TRUE(v.IsReverse);
    EXPECT_FLOAT_EQ(car->Throttle, 0.5f);
    const float frozen = car->CurrentSteerAngle();
    // Turning by 25 degrees would shift a live steering angle by as much, so an unchanged angle
    // proves that it is frozen.
    body->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    placeWall();
    s.world.Frames(2);
    EXPECT_TRUE(v.IsReverse);
    EXPECT_FLOAT_EQ(car->CurrentSteerAngle(), frozen) << "held while the obstacle stays";

    wall->transform().SetPosition({500, 0, 500});
    s.world.Frames(2);
    EXPECT_FALSE(v.IsReverse);
    EXPECT_FLOAT_EQ(car->Throttle, 1);
    EXPECT_NEAR(car->CurrentSteerAngle(), Mathf::DeltaAngle(45, heading), 0.01f);
}

// Once a hit is hard enough the loss equals the impact speed: 25 costs 25 health while 19 costs
// nothing. Player, NPC and fence come at 30, past that limit, so their zero loss comes from what
// they are.
TEST(VehicleManagerDamage, HardImpactsHurtButNotFromCharactersOrFences) {
    struct Case {
        const char* what;
        float speed;
        float lost;
    };
    for (const Case& c : {Case{"car", 19, 0}, Case{"car", 25, 25}, Case{"player", 30, 0}, Case{"npc", 30, 0}, Case{"fence", 30, 0}}) {
        VehicleScene s;
        VehicleManagerOld& v = Bare(s, "Car", 1000);
        GameObject* other = s.scene().Create(c.what);
        // The hit reports this child while the component sits on its parent, so the manager must
        // look up the hierarchy to recognise a player or an NPC.
        GameObject* part = s.scene().Create("Part", &other->transform());
        const std::string what = c.what;
        if (what == "car") other->AddComponent<VehicleManagerOld>();
        if (what == "player") other->AddComponent<testing::StillPlayer>();
        if (what == "npc") other->AddComponent<NPC>();
        if (what == "fence") other->tag = "Fence";
        Collision hit;
        hit.gameObject = what == "fence" ? other : part;
        hit.relativeVelocity = {0, 0, -c.speed};
        const float before = v.Health;
        v.OnCollisionEnter(hit);
        EXPECT_FLOAT_EQ(before - v.Health, c.lost) << c.what << " at " << c.speed;
    }
    VehicleScene s;
    VehicleManagerOld& v = Bare(s, "Car", 1000);
    Collision hit;
    hit.gameObject = s.scene().Create("Wall");
    // Two hits of 600 take 1000 health to 400 and then to -200. The velocity points the other way
    // from the table's, so the size of the impact counts and not its sign.
    hit.relativeVelocity = {0, 0, 600};
    v.OnCollisionEnter(hit);
    v.OnCollisionEnter(hit);
    EXPECT_FLOAT_EQ(v.Health, -200) << "health is not clamped";
}

// A helicopter of mass 2000 with the player seated, and cars made 2 m below it. Gravity is off on
// both so they hold their places while frames run. Contacts are handed to OnCollisionStay by hand,
// so no real collision is needed.
struct Cargo {
    VehicleScene s;
    VehicleManagerOld* heli = nullptr;

    Cargo() {
        heli = &Bare(s, "Helicopter", 2000, {0, 20, 0});
        heli->gameObject().AddComponent<HelicopterController>();
        heli->rbdy->useGravity = false;
        s.world.Frames(1);
        s.Seat(*heli);
    }
    VehicleManagerOld& Car(const char* name, float mass) {
        VehicleManagerOld& car = Bare(s, name, mass, {0, 18, 0});
        car.rbdy->useGravity = false;
        return car;
    }
    void Touch(VehicleManagerOld& car) {
        Collision c;
        c.rigidbody = car.rbdy.get();
        c.gameObject = &car.gameObject();
        heli->OnCollisionStay(c);
    }
};

// 1500 is under the helicopter's 2000 and is taken; 2500 is refused. The second touch of the light
// car must not add it again, as a lasting contact is reported over and over.
TEST(VehicleManagerCargo, CarriesOnlyVehiclesItOutweighs) {
    Cargo t;
    VehicleManagerOld& light = t.Car("Light", 1500);
    VehicleManagerOld& heavy = t.Car("Heavy", 2500);
    t.Touch(light);
    t.Touch(heavy);
    t.Touch(light);
    ASSERT_EQ(t.heli->CollBody.size(), 1u);
    EXPECT_EQ(t.heli->CollBody[0].get(), light.rbdy.get());
    t.s.world.Frames(1);
    FixedJoint* joint = light.gameObject().GetComponent<FixedJoint>();
    ASSERT_NE(joint, nullptr) << "joined at the next update";
    EXPECT_EQ(joint->connectedBody.get(), t.heli->rbdy.get());
    EXPECT_EQ(heavy.gameObject().GetComponent<FixedJoint>(), nullptr);
}

// With three cars, a release loop that skips an entry leaves a joint behind and the check names
// its car. The same car is refused one frame after the drop and taken 1.05 s later; without the
// pause, cars still in contact would be picked up again at once.
TEST(VehicleManagerCargo, DropReleasesEveryCarAndPausesPickUpForASecond) {
    Cargo t;
    std::vector<VehicleManagerOld*> cars;
    for (const char* name : {"A", "B", "C"}) {
        cars.push_back(&t.Car(name, 1000));
        t.Touch(*cars.back());
    }
    t.s.world.Frames(1);
    t.heli->DropLaggage();
    t.s.world.Frames(1);
    EXPECT_TRUE(t.heli->CollBody.empty());
    for (VehicleManagerOld* c : cars) EXPECT_EQ(c->gameObject().GetComponent<FixedJoint>(), nullptr) << c->gameObject().name;
    t.Touch(*cars[0]);
    EXPECT_TRUE(t.heli->CollBody.empty()) << "cool-down after a drop";
    t.s.world.Seconds(1.05f);
    t.Touch(*cars[0]);
    EXPECT_EQ(t.heli->CollBody.size(), 1u);
}

// Destroying one of the two cars must leave the other's link intact. After the player leaves, the
// joint is still there at 0.8 s and gone at 1.2 s, which brackets the one-second delay.
TEST(VehicleManagerCargo, LeavingTheCarrierDropsTheCarAfterASecondAndDeadBodiesArePruned) {
    Cargo t;
    VehicleManagerOld& car = t.Car("Car", 1000);
    VehicleManagerOld& doomed = t.Car("Doomed", 1000);
    t.Touch(car);
    t.Touch(doomed);
    t.s.scene().Destroy(&doomed.gameObject());
    t.s.world.Frames(2);
    EXPECT_EQ(t.heli->CollBody.size(), 1u) << "a destroyed body leaves the list";
    ASSERT_NE(car.gameObject().GetComponent<FixedJoint>(), nullptr);
    t.s.Leave(*t.heli);
    t.s.world.Seconds(0.8f);
    EXPECT_NE(car.gameObject().GetComponent<FixedJoint>(), nullptr) << "still carried";
    t.s.world.Seconds(0.4f);
    EXPECT_EQ(car.gameObject().GetComponent<FixedJoint>(), nullptr) << "fell off a second later";
}

// Times count from the first repair. The visit at 2 s is refused; the one at 5.1 s works although
// only 3.1 s have passed since the refusal, so a refused visit must not restart the wait. Nobody
// is seated, so traffic is served too.
TEST(VehicleManagerPickups, AutoShopRepairsOncePerFiveSecondsForAnyVehicle) {
    VehicleScene s;
    VehicleManagerOld& traffic = Bare(s, "Traffic", 1000);
    GameObject* shop = s.scene().Create("AutoShop");
    shop->AddComponent<AutoShop>();
    auto* zone = s.scene().Create("Zone", &shop->transform())->AddComponent<BoxCollider>();
    zone->SetTrigger(true);
    s.world.Frames(1);
    traffic.Health = 100;
    traffic.OnTriggerEnter(*zone);
    EXPECT_FLOAT_EQ(traffic.Health, 1000);
    s.world.Seconds(2);
    traffic.Health = 100;
    traffic.OnTriggerEnter(*zone);
    EXPECT_FLOAT_EQ(traffic.Health, 100) << "within five seconds";
    s.world.Seconds(3.1f);
    traffic.OnTriggerEnter(*zone);
    EXPECT_FLOAT_EQ(traffic.Health, 1000);
}

TEST(VehicleManagerPickups, BoostsGoOnlyToTheVehicleThePlayerDrives) {
    VehicleScene s;
    VehicleManagerOld& v = Bare(s, "Car", 1000);
    GameObject* pickup = s.scene().Create("Boost");
    pickup->tag = "Boost";
    pickup->AddComponent<Coin>();
    auto* zone = pickup->AddComponent<BoxCollider>();
    zone->SetTrigger(true);
    s.world.Frames(1);
    // This refused touch must leave the pickup usable, because the same one is touched again after
    // the player sits down.
    v.OnTriggerEnter(*zone);
    EXPECT_FALSE(s.manager->CollectibleBoost) << "traffic leaves the player's boost";
    s.Seat(v);
    v.OnTriggerEnter(*zone);
    EXPECT_GT(s.manager->BoostTimestamp, Time::time()) << "the pickup starts a free boost";
    EXPECT_FALSE(s.manager->CollectibleBoost);
}

// Counts calls through the virtual method, so the test sees that the pickup reached the card.
struct CountingCard : CardFace {
    int collected = 0;
    void WasCollected() override { ++collected; }
};
struct CountingPanel : CardsShowFace {
    int shown = 0;
    void ShowHolder() override { ++shown; }
    void ShowUnlock() override {}
};

TEST(VehicleManagerPickups, CardsAndCoinsGoOnlyToTheVehicleThePlayerDrives) {
    VehicleScene s;
    VehicleManagerOld& v = Bare(s, "Car", 1000);
    auto* panel = s.manager->gameObject().AddComponent<CountingPanel>();
    GameObject* cardObj = s.scene().Create("Card");
    auto* card = cardObj->AddComponent<CountingCard>();
    auto* cardZone = cardObj->AddComponent<BoxCollider>();
    cardZone->SetTrigger(true);
    GameObject* coinObj = s.scene().Create("Coin");
    coinObj->tag = "Coin";
    auto* coin = coinObj->AddComponent<Coin>();
    coin->CointAmount = 250;
    auto* coinZone = coinObj->AddComponent<BoxCollider>();
    coinZone->SetTrigger(true);
    s.world.Frames(1);
    v.OnTriggerEnter(*cardZone);
    v.OnTriggerEnter(*coinZone);
    EXPECT_EQ(card->collected, 0) << "traffic leaves the card";
    EXPECT_EQ(Prefs::GetInt("TotalMoney"), 0) << "traffic leaves the coin";
    s.Seat(v);
    v.OnTriggerEnter(*cardZone);
    v.OnTriggerEnter(*coinZone);
    // The first touch marks the coin dead, so this one pays nothing: the total stays 250 and not
    // 500.
    v.OnTriggerEnter(*coinZone);
    EXPECT_EQ(card->collected, 1);
    EXPECT_EQ(panel->shown, 1) << "the card panel opens after the card";
    EXPECT_EQ(Prefs::GetInt("TotalMoney"), 250) << "a coin pays once until it respawns";
    EXPECT_TRUE(coin->IsDead);
}

TEST(VehicleManagerPlane, ParkedPlanesIdleOnAirBrakesAndWreckedOnesLoseThrust) {
    VehicleScene s;
    VehicleManagerOld& plane = s.Plane("Plane", {0, 0.1f, 0});
    auto* controls = plane.gameObject().GetComponent<AeroplaneUserControl2Axis>();
    auto* slider = s.scene().Create("Slider")->AddComponent<Slider>();
    // The range must reach down to -1, as the slider has to show the wrecked plane's throttle at
    // the end.
    slider->SetRange(-1, 1);
    s.manager->PlaneEngineSlider = slider;
    // Starts from the opposite of what is expected, so the checks pass only if the update writes
    // both controls.
    controls->Throttle = 0.7f;
    controls->AirBrakes = false;
    s.world.Frames(1);
    EXPECT_FLOAT_EQ(controls->Throttle, 0);
    EXPECT_TRUE(controls->AirBrakes);

    s.Seat(plane);
    slider->SetValue(0.6f);
    s.world.Frames(1);
    EXPECT_FLOAT_EQ(controls->Throttle, 0.6f);
    EXPECT_FLOAT_EQ(plane.PlaneThrotle, 0.6f);

    plane.Health = 0;
    // The hand brake is on, yet AirBrakes must end up false for a wreck, and the slider's 0.6 is
    // overwritten by -1.
    s.manager->HandBrake = true;
    s.world.Frames(1);
    EXPECT_FLOAT_EQ(controls->Throttle, -1);
    EXPECT_FLOAT_EQ(plane.PlaneThrotle, -1);
    EXPECT_FLOAT_EQ(slider->value(), -1);
    EXPECT_FALSE(controls->AirBrakes);
}

}  // namespace
}  // namespace isles
