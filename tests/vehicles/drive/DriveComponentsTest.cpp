// The small drive components: CarController, CustomCar, plane wheels, start vehicles, dents.
#include <gtest/gtest.h>

#include "VehicleFixture.h"
#include "common/PrefsKeys.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Slider.h"
#include "progression/VehicleShop.h"
#include "aeroplane/AeroplaneController.h"
#include "vehicles/CarController.h"
#include "vehicles/CustomCar.h"
#include "core/StartVehicle.h"
#include "vehicles/Wheel.h"
#include "vehicles/pack/PackCarDamage.h"
#include "water/Floater.h"

namespace isles {
namespace {

using testing::VehicleScene;

// The name must be one that CarBody or Plane gave a wheel directly under the root, because what
// Find returns is dereferenced at once.
WheelCollider* WheelOf(GameObject& root, const char* name) {
    return root.transform().Find(name)->gameObject().GetComponent<WheelCollider>();
}

// A car whose wheels are handed to CarController directly, without ConfigureRoadCar, so the
// torques and angles checked below come from that component's own settings. Nobody is seated yet;
// each test seats the player itself.
struct Controller {
    VehicleScene s;
    GameObject* body = nullptr;
    CarController* car = nullptr;
    VehicleManagerOld* manager = nullptr;
    WheelCollider *fl, *fr, *rl, *rr;

    Controller() {
        body = s.CarBody("Car", {0, 0.3f, 0});
        manager = body->AddComponent<VehicleManagerOld>();
        car = body->AddComponent<CarController>();
        car->WheelFL = fl = WheelOf(*body, "WheelFL");
        car->WheelFR = fr = WheelOf(*body, "WheelFR");
        car->WheelRL = rl = WheelOf(*body, "WheelRL");
        car->WheelRR = rr = WheelOf(*body, "WheelRR");
        // CarBody puts the bottom of each wheel at the root's height, here 0.3 m above the ground,
        // so the car needs time to drop and settle before a test reads its wheels.
        s.world.Seconds(0.5f);
    }
};

// Goes through drive, handbrake and release in one run. Half stick gives 15 degrees, which makes
// full lock 30, and full throttle gives 1000 on a rear wheel.
TEST(CarController, HandbrakeLocksTheRearWheelsAndReleasingClearsAllBrakes) {
    Controller t;
    t.s.Seat(*t.manager);
    // StillPlayer's ManualUpdate is empty, so V and H written here stay put until the test changes
    // them.
    t.s.player->V = 1;
    t.s.player->H = 0.5f;
    t.s.world.Frames(2);
    EXPECT_FLOAT_EQ(t.rr->motorTorque, 1000);
    EXPECT_FLOAT_EQ(t.fl->steerAngle, 15);
    t.s.input().SetKey(Key::Space, true);
    t.s.world.Frames(2);
    for (WheelCollider* w : {t.rl, t.rr}) {
        EXPECT_FLOAT_EQ(w->brakeTorque, 10000);
        EXPECT_FLOAT_EQ(w->motorTorque, 0) << "no drive against the handbrake";
    }
    t.s.input().SetKey(Key::Space, false);
    t.s.world.Frames(2);
    // V has been 1 all along, so the rear torque has to return to 1000 without any new input once
    // the handbrake is off.
    for (WheelCollider* w : {t.fl, t.fr, t.rl, t.rr}) EXPECT_FLOAT_EQ(w->brakeTorque, 0);
    EXPECT_FLOAT_EQ(t.rl->motorTorque, 1000);
}

// Leave empties the seat but does not touch V or H. The torque must therefore drop to zero because
// the driver is gone, not because the throttle was let go, while the front wheel stays at -1 * 30
// = -30 degrees.
TEST(CarController, ACarLeftByItsDriverLosesItsDriveButKeepsItsSteering) {
    Controller t;
    t.s.Seat(*t.manager);
    t.s.player->V = 1;
    t.s.player->H = -1;
    t.s.world.Frames(2);
    t.s.Leave(*t.manager);
    t.s.world.Frames(2);
    EXPECT_FLOAT_EQ(t.rl->motorTorque, 0);
    EXPECT_FLOAT_EQ(t.rr->motorTorque, 0);
    EXPECT_FLOAT_EQ(t.fr->steerAngle, -30);
}

// A CustomCar with the player already seated. Frames last 0.004 s because the refresh test needs
// several of them inside one hundredth of a second; at the usual 0.02 s every frame would be
// longer than the interval it measures.
struct Simple {
    VehicleScene s{0.004f};
    GameObject* body = nullptr;
    CustomCar* car = nullptr;
    VehicleManagerOld* manager = nullptr;

    Simple() {
        body = s.CarBody("Simple", {0, 0.3f, 0});
        manager = body->AddComponent<VehicleManagerOld>();
        car = body->AddComponent<CustomCar>();
        for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
            // The order of the names is the order of the indices used below: 0 is a steered front
            // wheel, 2 and 3 are the rear wheels whose motor torque is read.
            car->TheWheels.emplace_back(WheelOf(*body, name));
            car->WheelMesh.emplace_back(&s.scene().Create("Mesh")->transform());
        }
        s.world.Seconds(0.3f);
        s.Seat(*manager);
    }
};

TEST(CustomCar, AWreckSteersButDoesNotDrive) {
    Simple t;
    t.manager->Health = 0;
    t.s.input().SetKey(Key::W, true);
    t.s.input().SetKey(Key::D, true);
    t.s.world.Seconds(0.2f);
    EXPECT_FLOAT_EQ(t.car->y, 0);
    EXPECT_GT(t.car->x, 0.3f);
    // The angle is compared with the car's own x instead of a fixed number, so the check holds
    // wherever the steering has got to: an x of 0.5 must give 15 degrees.
    EXPECT_FLOAT_EQ(t.car->TheWheels[0]->steerAngle, t.car->x * 30);
    EXPECT_FLOAT_EQ(t.car->TheWheels[2]->motorTorque, 0);
}

// Counts how often each value differs from the frame before. The 0.2 s run holds 20 hundredths,
// and one more refresh may fall at its edge, hence at most 21 torque changes. Steering has no such
// limit and must change in at least 40 of the 50 frames. The keys go down just before the loop so
// that both values are still building up while they are counted.
TEST(CustomCar, WheelTorquesRefreshAtMostEveryHundredthOfASecondWhileSteeringFollowsEveryFrame) {
    Simple t;
    t.s.input().SetKey(Key::W, true);
    t.s.input().SetKey(Key::D, true);
    int torqueChanges = 0, steerChanges = 0;
    float torque = t.car->TheWheels[3]->motorTorque, steer = t.car->TheWheels[0]->steerAngle;
    for (int i = 0; i < 50; ++i) {  // 0.2 s at 250 frames per second
        t.s.world.Frames(1);
        torqueChanges += t.car->TheWheels[3]->motorTorque != torque;
        steerChanges += t.car->TheWheels[0]->steerAngle != steer;
        torque = t.car->TheWheels[3]->motorTorque;
        steer = t.car->TheWheels[0]->steerAngle;
    }
    EXPECT_GT(torque, 0);
    EXPECT_LE(torqueChanges, 21);
    EXPECT_GE(torqueChanges, 10);
    EXPECT_GE(steerChanges, 40);
}

// Below -0.8 the brake follows the lever's distance from zero, so -0.9 gives 900 and -1 gives
// 1000. At exactly -0.8 there is no braking, and the stick can drive the wheel.
TEST(PlaneWheel, TheThrottleSliderBrakesBelowMinusPointEight) {
    struct Case {
        float slider;
        bool stick;
        float brake;
        bool keepsMotor;
    };
    for (const Case& c : {Case{-0.9f, false, 900, true}, Case{-0.8f, true, 0, false}, Case{-1, false, 1000, true}}) {
        VehicleScene s;
        VehicleManagerOld& plane = s.Plane("Plane", {0, 0.1f, 0});
        auto* slider = s.scene().Create("Slider")->AddComponent<Slider>();
        slider->SetRange(-1, 1);
        s.manager->PlaneEngineSlider = slider;
        s.world.Frames(2);
        WheelCollider* nose = WheelOf(plane.gameObject(), "WheelNose");
        EXPECT_FLOAT_EQ(nose->brakeTorque, 1000) << "parked";
        s.Seat(plane);
        slider->SetValue(c.slider);
        // An arbitrary marker: a braking wheel is expected to leave the motor torque alone, so the
        // same number must still be there afterwards.
        nose->motorTorque = 123;
        s.input().SetKey(Key::W, c.stick);
        s.world.Frames(3);
        EXPECT_NEAR(nose->brakeTorque, c.brake, 0.01f) << c.slider;
        if (c.keepsMotor)
            EXPECT_FLOAT_EQ(nose->motorTorque, 123) << c.slider;
        else
            EXPECT_GT(nose->motorTorque, 1) << "drive from the stick at " << c.slider;
    }
}

// Covers both halves of the round trip: sitting in BoatB stores its index, 1, under the StartBoat
// key, and a second component created later turns that index back into a boat and moves it to the
// spot.
TEST(StartVehicle, RemembersTheBoatWithinASecondAndPlacesItAtTheNextLoad) {
    VehicleScene s;
    GameObject& gc = s.manager->gameObject();
    auto* shop = gc.AddComponent<VehicleShop>();
    shop->TheVehicles = {s.scene().Create("CarA"), s.scene().Create("CarB")};
    std::vector<Ref<GameObject>> boats;
    for (const char* name : {"BoatA", "BoatB"}) {
        GameObject* b = s.scene().Create(name);
        b->AddComponent<Floater>();
        b->AddComponent<AeroplaneController>();
        boats.emplace_back(b);
    }
    GameObject* spot = s.scene().Create("BoatSpot");
    spot->transform().SetPosition({30, 0, 40});
    auto* start = gc.AddComponent<StartVehicle>();
    start->Boats = boats;
    start->DefaultBoatPos = &spot->transform();
    s.world.Frames(1);
    // The fields are set by hand because Seat needs a VehicleManagerOld, which these boats do not
    // have.
    s.player->InVehicle = true;
    s.player->TheVehicle = boats[1];
    s.world.Seconds(1);
    EXPECT_EQ(Prefs::GetInt(std::string(PrefsKeys::StartBoat)), 1);
    EXPECT_EQ(start->TheStartBoat, 1);

    // The next load: a fresh component reads the key when it is created.
    s.scene().Instantiate([&](Scene& scene) {
        // No frame runs between Instantiate and the position check, so the boat has to be placed
        // during Instantiate itself. The list and the spot are therefore assigned inside the
        // callback.
        GameObject* next = scene.Create("NextLoad");
        auto* later = next->AddComponent<StartVehicle>();
        later->Boats = boats;
        later->DefaultBoatPos = &spot->transform();
        return next;
    });
    EXPECT_EQ(boats[1]->transform().position(), (Vector3{30, 0, 40}));
}

TEST(StartVehicle, AStoredIndexOutsideItsListMovesNothingAndKeepsTheKey) {
    VehicleScene s;
    // This has to come after the scene is built, since the scene's prefs member is what installs
    // the in-memory store. Index 7 is out of range for the single car listed below.
    Prefs::SetInt(std::string(PrefsKeys::StartVehicle), 7);
    GameObject* a = s.scene().Create("CarA");
    a->transform().SetPosition({1, 2, 3});
    GameObject* spot = s.scene().Create("CarSpot");
    spot->transform().SetPosition({50, 0, 50});
    StartVehicle* start = nullptr;
    s.scene().Instantiate([&](Scene& scene) {
        GameObject* holder = scene.Create("Holder");
        holder->AddComponent<VehicleShop>()->TheVehicles = {a};
        start = holder->AddComponent<StartVehicle>();
        start->DefaultCarPos = &spot->transform();
        return holder;
    });
    EXPECT_EQ(start->TheStartVehicle, 0) << "falls back to the first car";
    EXPECT_EQ(a->transform().position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(Prefs::GetInt(std::string(PrefsKeys::StartVehicle)), 7);
}

// Dents a shell mesh once, checks that the depth stays within MaxDent, then lets the repair run
// until it clears its own flag.
TEST(PackCarDamage, HardImpactsDentTheBodyAndARepairRestoresIt) {
    VehicleScene s;
    GameObject* body = s.CarBody("Car", {0, 0.3f, 0});
    GameObject* shell = s.scene().Create("Shell", &body->transform());
    shell->transform().SetLocalPosition({0, 0.8f, 0});
    auto shared = MeshFactory::Box({1.8f, 1, 4.4f});
    shell->AddComponent<MeshRenderer>(shared, std::make_shared<Material>());
    auto* damage = body->AddComponent<PackCarDamage>();
    s.world.Frames(1);
    // The point lies on the front face of the 4.4 m long box, towards one upper corner, and the
    // direction points back into the body as in a head-on hit.
    damage->Dent(shell->transform().TransformPoint({0.7f, 0.4f, 2.2f}), -body->transform().forward(), 20);
    EXPECT_GT(damage->Deformation(), 0.1f);
    EXPECT_LE(damage->Deformation(), damage->MaxDent + 1e-4f);
    // A newly built box of the same size serves as the reference. Other renderers may use the same
    // mesh, so the dent must go into vertices of the shell's own.
    EXPECT_EQ(shared->vertices, MeshFactory::Box({1.8f, 1, 4.4f})->vertices) << "the shared mesh stays whole";
    damage->Repairing = true;
    s.world.Seconds(1);
    EXPECT_FALSE(damage->Repairing);
    EXPECT_NEAR(damage->Deformation(), 0, 1e-5f);
}

}  // namespace
}  // namespace isles
