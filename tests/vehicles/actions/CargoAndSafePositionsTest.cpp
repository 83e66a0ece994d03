// Trailers and their cargo jobs, and the safe positions that bring vehicles back.
#include <gtest/gtest.h>

#include <cmath>

#include "../drive/VehicleFixture.h"
#include "common/CoinBalance.h"
#include "engine/core/Time.h"
#include "vehicles/AutoShop.h"
#include "vehicles/CargoPointChoice.h"
#include "vehicles/SafePositions.h"
#include "vehicles/Shipment.h"
#include "vehicles/Trailer.h"

namespace isles {
namespace {

using testing::VehicleScene;

// Adds the cargo job component to the manager's own object and supplies builders for the job
// points, the trailer and the towing truck. The two hitches sit at the same local height, 1.2, so
// on level ground a truck and trailer need lining up along z alone.
struct CargoScene : VehicleScene {
    CargoScene() : VehicleScene(1.f / 60.f, {3000, 1, 3000}) {
        ship = manager->gameObject().AddComponent<Shipment>();
    }
    Ref<Transform> Point(const char* name, Vector3 at) {
        GameObject* go = scene().Create(name);
        go->transform().SetPosition(at);
        return &go->transform();
    }
    // Both axles lie behind the origin, at z -2.4 and -1.2, and the hitch 5.2 ahead of it.
    // ConfigureTrailer comes last, once body, wheels and hitch are in place, and the Trailer
    // component is read back from the root after it.
    Trailer& MakeTrailer(Vector3 at) {
        GameObject* root = Body("Trailer", at, 2000, {2.4f, 0.5f, 8}, 0.6f);
        root->tag = "Untagged";
        for (float z : {-2.4f, -1.2f}) {
            AddWheel(*root, "WheelL", {-1.05f, 0.5f, z}, 0.5f);
            AddWheel(*root, "WheelR", {1.05f, 0.5f, z}, 0.5f);
        }
        scene().Create("Hitch", &root->transform())->transform().SetLocalPosition({0, 1.2f, 5.2f});
        ConfigureTrailer(*root);
        return *root->GetComponent<Trailer>();
    }
    VehicleManagerOld& Truck(Vector3 at) {
        VehicleManagerOld& truck = Car("Truck", at);
        GameObject* hitch = scene().Create("TowHitch", &truck.transform());
        hitch->transform().SetLocalPosition({0, 1.2f, -2.6f});
        truck.GrapplePullPoint = &hitch->transform();
        return truck;
    }
    Shipment* ship;
};

// Shifts both by the same world offset, so their relative pose stays as it was and a joint between
// them is not stretched by the jump.
void MoveTogether(Transform& a, Transform& b, Vector3 by) {
    a.SetPosition(a.position() + by);
    b.SetPosition(b.position() + by);
}

TEST(Cargo, ATruckCouplesTowsToTheDeliveryPointAndIsPaidByDistance) {
    CargoScene s;
    s.ship->PetrolFactoryLocs = {s.Point("FactoryA", {0, 0.1f, 0}), s.Point("FactoryB", {40, 0.1f, 0})};
    // Each factory is between 900 and about 1044 from either shop, so whichever pair is drawn, the
    // trip is long and its pay is well above zero.
    s.ship->AutoShopLocs = {s.Point("ShopNorth", {0, 0.1f, 900}), s.Point("ShopSouth", {300, 0.1f, -1000})};
    Trailer& trailer = s.MakeTrailer({-100, 0.1f, 0});
    // The flags have to be set before the first frame, because the first update already starts the
    // job.
    trailer.HasCargo = trailer.PetrolCargo = true;
    s.world.Frames(2);
    ASSERT_TRUE(trailer.CurrentTarget) << "the first update starts a job";
    ASSERT_TRUE(trailer.StartTarget);
    const Vector3 pickUp = trailer.StartPos;
    EXPECT_EQ(pickUp, trailer.StartTarget->position());

    // With the trailer standing unrotated at pickUp, its hitch is at z +5.2. The truck goes to
    // +8.4, which puts its own hitch at 8.4 - 2.6 = 5.8 and leaves a gap of 0.6 to couple across.
    VehicleManagerOld& truck = s.Truck(pickUp + Vector3{0, 0, 5.2f + 2.6f + 0.6f});
    s.world.Frames(30);
    s.Seat(truck);
    s.world.Frames(1);
    // The manager has to have found the trailer before EngageTrailer is called, hence the frame
    // between taking the seat and this check.
    EXPECT_EQ(s.manager->TrailerToBe.get(), &trailer.gameObject());
    s.manager->EngageTrailer();
    // The links in both directions are there as soon as the call returns; the joint and the
    // mission flag are checked after more frames.
    EXPECT_EQ(truck.TheTrailer.get(), &trailer.gameObject());
    EXPECT_EQ(trailer.TargetVehicle.get(), &truck.gameObject());
    s.world.Frames(30);
    EXPECT_TRUE(s.ship->OnMission);
    EXPECT_TRUE(trailer.TheJoint && trailer.TheJoint->active());

    const Transform* target = trailer.CurrentTarget.get();
    // Worked out before the delivery frames, since delivering replaces CurrentTarget. A run of 900
    // pays 900 * 50 = 45000.
    const int pay = Mathf::RoundToInt(Vector3::Distance(pickUp, target->position()) * 50);
    const Vector3 at = target->position() + Vector3{0, 0, 2};
    // The offset is measured from the trailer, so the trailer lands 2 past the target and the
    // truck keeps its lead ahead of it.
    MoveTogether(truck.transform(), trailer.transform(), at - trailer.transform().position());
    s.world.Frames(3);
    EXPECT_EQ(CoinBalance::Get(), pay);
    EXPECT_FALSE(trailer.TargetVehicle);
    EXPECT_FALSE(truck.TheTrailer);
    EXPECT_EQ(trailer.PrevTarget.get(), target);
    EXPECT_NE(trailer.CurrentTarget.get(), target) << "the next job goes elsewhere";
    s.world.Frames(2);
    EXPECT_FALSE(trailer.TheJoint) << "the joint goes at the next update";
    EXPECT_FALSE(s.ship->OnMission);
}

TEST(Cargo, ALumberJobWithTwoYardsEnds) {
    CargoScene s;
    s.ship->LumberLocations = {s.Point("YardA", {0, 0.1f, 0}), s.Point("YardB", {0, 0.1f, 700})};
    Trailer& trailer = s.MakeTrailer({-100, 0.1f, 0});
    trailer.HasCargo = true;
    // Clearing CurrentTarget makes the next update pick a new job. Repeating it matters with two
    // yards: from the second round on there is a previous choice to avoid as well as the delivery
    // yard, and the search must still end with two different yards.
    for (int k = 0; k < 3; ++k) {
        trailer.CurrentTarget = nullptr;
        s.world.Frames(1);
        ASSERT_TRUE(trailer.CurrentTarget);
        EXPECT_NE(trailer.Rand, trailer.Rand2) << "a yard never delivers to itself";
    }
}

TEST(Cargo, ThePointChoiceAlwaysEnds) {
    const std::vector<Vector3> one{{0, 0, 800}}, none{};
    const std::vector<Vector3> near{{0, 0, 10}, {0, 0, 20}};
    // The braces hold the origin, the distance band 500 to 10000, the index used last and the
    // index of the delivery yard, -1 for none. Avoiding the last point is a preference that gives
    // way; avoiding the delivery yard is not, as the final case shows with -1.
    EXPECT_EQ(ChooseCargoPoint(one, 0, {{}, 500, 10000, 0, -1}), 0) << "a single customer is served again";
    EXPECT_EQ(ChooseCargoPoint(none, 0, {}), -1);
    EXPECT_EQ(ChooseCargoPoint(near, 0, {{}, 500, 10000, 0, -1}), 1) << "out of the band, but not the last one";
    EXPECT_EQ(ChooseCargoPoint(near, 1, {{}, 500, 10000, 0, 1}), 0) << "a pick-up repeats rather than be its delivery yard";
    EXPECT_EQ(ChooseCargoPoint(one, 0, {{}, 500, 10000, 0, 0}), -1) << "the one yard is the delivery yard";
}

struct SafeScene : VehicleScene {
    SafeScene() : VehicleScene(1.f / 60.f) {
        car = &Car("Car", {0, 0.1f, 0});
        safe = car->gameObject().GetComponent<SafePositions>();
        // Gives the car time to settle on its wheels and SafePositions time to record a good spot
        // before a test reads it.
        world.Seconds(3);
    }
    // Kinematic, so physics cannot move the car and a change of place comes from the rescue. The
    // 150 along z keeps the sunk spot far from the good one near the origin.
    void Sink(float depth) {
        car->rbdy->isKinematic = true;
        car->transform().SetPosition({0, -depth, 150});
    }
    VehicleManagerOld* car;
    SafePositions* safe;
};

TEST(SafePositions, ADrivenCarInTheSeaIsBackAtItsLastGoodSpotAfterTheGraceTime) {
    SafeScene s;
    ASSERT_NE(s.safe, nullptr);
    s.Seat(*s.car);
    const Vector3 good = s.safe->LastGoodPos;
    EXPECT_GT(good.y, 0);
    const float due = s.safe->timestamp;
    s.Sink(5);
    // Runs to 0.3 s before the deadline; the 0.5 s that follow end 0.2 s past it, so the two
    // checks bracket the moment of return.
    s.world.Seconds(due - Time::time() - 0.3f);
    EXPECT_LT(s.car->transform().position().y, 0) << "still in its grace time";
    s.world.Seconds(0.5f);
    EXPECT_NEAR(Vector3::Distance(s.car->transform().position(), good), 0, 0.05f);
}

TEST(SafePositions, AnEmptyCarInTheSeaIsBackAtItsNextCheck) {
    SafeScene s;
    const Vector3 good = s.safe->LastGoodPos;
    // Nobody was seated, so there is no grace time to wait out, and a depth of 1 is enough.
    s.Sink(1);
    s.world.Seconds(2.1f);
    EXPECT_NEAR(Vector3::Distance(s.car->transform().position(), good), 0, 0.05f);
}

TEST(SafePositions, AFallenCarGoesToItsShopsSafePointUnlessTheShopIsGone) {
    for (bool shopGone : {false, true}) {
        SafeScene s;
        s.Seat(*s.car);
        GameObject* shop = s.scene().Create("Shop");
        shop->AddComponent<AutoShop>();
        GameObject* point = s.scene().Create("SafePoint", &shop->transform());
        point->transform().SetPosition({50, 0.5f, 50});
        s.safe->SafePoint = &point->transform();
        if (shopGone) {
            // The safe point is a child of the shop and goes with it. The frame afterwards lets
            // the destruction take effect before the car sinks.
            s.scene().Destroy(shop);
            s.world.Frames(1);
        }
        const Vector3 good = s.safe->LastGoodPos;
        s.Sink(30);
        s.world.Seconds(2.1f);
        // The two possible places are about 70 apart, so the 0.6 allowed for settling cannot
        // confuse them.
        const Vector3 expected = shopGone ? good : Vector3{50, 0.5f, 50};
        EXPECT_NEAR(Vector3::Distance(s.car->transform().position(), expected), 0, 0.6f) << shopGone;
    }
}

TEST(VehicleActions, ThePickUpPutsTheCarAtItsShopOrDoesNothingWithoutOne) {
    SafeScene s;
    s.Seat(*s.car);
    s.manager->RepairPickup();
    EXPECT_NEAR(s.car->transform().position().z, 0, 0.5f) << "no safe point yet";
    GameObject* shop = s.scene().Create("Shop");
    auto* autoShop = shop->AddComponent<AutoShop>();
    GameObject* spot = s.scene().Create("PickUp", &shop->transform());
    spot->transform().SetPositionAndRotation({80, 0.5f, -40}, Quaternion::Euler(0, 90, 0));
    // One spot fills all three references, so the expected place is the same whichever of them the
    // pick-up reads. No frame runs before the check, which is why 1e-3 is enough.
    autoShop->PickUpPos = autoShop->SafePoint = &spot->transform();
    s.safe->SafePoint = &spot->transform();
    s.manager->RepairPickup();
    EXPECT_NEAR(Vector3::Distance(s.car->transform().position(), {80, 0.5f, -40}), 0, 1e-3);
    EXPECT_FALSE(s.car->rbdy->isKinematic);
}

}  // namespace
}  // namespace isles
