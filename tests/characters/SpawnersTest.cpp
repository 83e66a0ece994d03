/*
 * Checks how cars, pedestrians and prototype vehicles appear over time, and which spawned cars are
 * removed once the player is far away. TrafficScene places spawners with routes and distance bands
 * around a player at the origin, so a spawner's x is also its distance from him. Tests set caps,
 * rates and template lists before stepping the world, then count objects by tag. Where the choice
 * of template matters, renamed templates and a count by name show which list entries were drawn.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "NpcFixture.h"
#include "characters/CarSpawner.h"
#include "characters/NPCSpawner.h"
#include "characters/ProtoVehicleSpawner.h"
#include "characters/SpawnedVehicle.h"
#include "engine/nav/NavMeshAgent.h"
#include "world/templates/TrafficTemplates.h"

namespace isles::testing {
namespace {

int Tagged(Scene& s, const char* tag) { return static_cast<int>(s.FindGameObjectsWithTag(tag).size()); }

// A template of another that renames what it builds, to tell which entry a spawner drew.
Template Named(Template base, std::string name) {
    // The captures are copies because the returned function is stored in a spawner's list and runs
    // long after this call has ended.
    return [base, name](Scene& s) {
        GameObject* go = base(s);
        go->name = name;
        return go;
    };
}

// Names that never occur get no key, so the map's size is the number of different templates drawn.
// Objects Car0, Car1, Car0 give {Car0: 2, Car1: 1}.
std::map<std::string, int> CountByName(Scene& s, const char* tag) {
    std::map<std::string, int> out;
    for (GameObject* go : s.FindGameObjectsWithTag(tag)) ++out[go->name];
    return out;
}

class TrafficScene : public NpcScene {
public:
    TrafficScene() : NpcScene(true) {}

    /// A car spawner at (x, 0, 0) on a square road loop around it; the player stays at the origin.
    CarSpawner* Cars(float x, float band0 = 60, float band1 = 95) {
        GameObject* go = world.scene().Create("CarSpawner");
        go->transform().SetPosition({x, 0.5f, 0});
        auto* c = go->AddComponent<CarSpawner>();
        c->ForwardPath = Route({{x, 0.5f, 0}, {x, 0.5f, 30}, {x - 30, 0.5f, 30}, {x - 30, 0.5f, 0}});
        // The reverse route starts 5 m beside the forward one and runs through negative z, so two
        // cars made on consecutive frames do not start inside each other.
        c->ReversePath = Route({{x + 5, 0.5f, 0}, {x + 5, 0.5f, -30}, {x - 30, 0.5f, -30}, {x - 30, 0.5f, -5}});
        c->TheCar = TrafficTemplates::Cars();
        c->CopCar = TrafficTemplates::CopCars();
        c->TheDriver = TrafficTemplates::Driver();
        c->TheCop = TrafficTemplates::CopDriver();
        c->MinDist = band0;
        c->MaxDist = band1;
        return c;
    }

    /// A pedestrian spawner at (x, 0, 0) on a short stretch of pavement.
    NPCSpawner* Walkers(float x) {
        GameObject* go = world.scene().Create("NPCSpawner");
        go->transform().SetPosition({x, 0, 0});
        auto* n = go->AddComponent<NPCSpawner>();
        n->Path = Route({{x, 0.05f, -6}, {x, 0.05f, -2}, {x, 0.05f, 2}, {x, 0.05f, 6}});
        n->People = TrafficTemplates::Pedestrians();
        n->Cop = TrafficTemplates::Officers();
        // The spawners used here stand at x = 20, well inside this band from 10 to 40.
        n->MinDist = 10;
        n->MaxDist = 40;
        return n;
    }

    // Cars are found through their SpawnedVehicle component, so a vehicle placed in the world by
    // hand is not meant to be listed.
    std::vector<VehicleManagerOld*> SpawnedCars() {
        std::vector<VehicleManagerOld*> out;
        for (SpawnedVehicle* v : world.scene().FindObjectsOfType<SpawnedVehicle>()) out.push_back(v->gameObject().GetComponent<VehicleManagerOld>());
        return out;
    }
};

// The second car comes one frame after the first, then the spawner waits. No new car may appear in
// the next 2.5 s, and a whole pair must be there one second later, so the untouched rate has to
// fall between those moments.
TEST(CarSpawner, MakesAForwardAndAReverseCarOnConsecutiveFramesThenWaitsItsRate) {
    TrafficScene t;
    CarSpawner* c = t.Cars(80);
    Scene& s = t.world.scene();
    t.world.Frames(1);
    ASSERT_EQ(Tagged(s, "Car"), 1);
    EXPECT_EQ(c->SwitchPath, 1);
    t.world.Frames(1);
    ASSERT_EQ(Tagged(s, "Car"), 2);
    std::vector<VehicleManagerOld*> cars = t.SpawnedCars();
    ASSERT_EQ(cars.size(), 2u);
    // The test only asks that the directions differ, so it does not depend on the order in which
    // the scene returns the cars.
    EXPECT_NE(cars[0]->ReverseDest, cars[1]->ReverseDest) << "one per direction";
    for (VehicleManagerOld* car : cars) {
        const auto& path = car->ReverseDest ? c->ReversePath : c->ForwardPath;
        EXPECT_EQ(car->Destinations.size(), path.size());
        EXPECT_LT(FlatDistance(car->transform().position(), path[0]->position()), 1.f) << "at the route's first point";
    }
    t.world.Seconds(2.5f);
    EXPECT_EQ(Tagged(s, "Car"), 2) << "the next pair waits for the spawn rate";
    t.world.Seconds(1);
    EXPECT_EQ(Tagged(s, "Car"), 4);
}

// The band runs from 60 to 95, so 50 is too near and 99 too far. Four seconds are enough for two
// pairs at distance 80, as the next test shows, so an empty road here is due to the distance.
TEST(CarSpawner, MakesNothingWhileThePlayerIsOutsideItsBand) {
    for (float x : {50.f, 99.f}) {
        SCOPED_TRACE(x);
        TrafficScene t;
        t.Cars(x);
        t.world.Seconds(4);
        EXPECT_EQ(Tagged(t.world.scene(), "Car"), 0);
    }
}

TEST(CarSpawner, SpawnedDriversSitInTheirCarsAndStillDriveAfterTheGrace) {
    TrafficScene t;
    t.Cars(80);
    t.world.Seconds(4);
    const std::vector<VehicleManagerOld*> cars = t.SpawnedCars();
    ASSERT_EQ(cars.size(), 4u);
    for (VehicleManagerOld* car : cars) {
        // The cast gives null both for a missing driver and for one that is not an NPC. The checks
        // below then follow the link in both directions, from car to driver and back.
        auto* driver = dynamic_cast<NPC*>(car->AIDriver.get());
        ASSERT_NE(driver, nullptr) << car->gameObject().name << " lost its driver";
        EXPECT_TRUE(driver->InVehicle);
        EXPECT_EQ(driver->TheVehicle.get(), &car->gameObject());
        EXPECT_FALSE(driver->IsDead);
        EXPECT_TRUE(car->IsAi);
    }
}

TEST(CarSpawner, AtTheCarCapOnlyPoliceCarsComeAndThoseStopAtTheirOwnCap) {
    TrafficScene t;
    CarSpawner* c = t.Cars(80);
    // The first two frames fill this cap. The six seconds that follow cover many rounds at the
    // short rate, so the counts stop at the caps and not for lack of time. The police cap is left
    // at the spawner's own value.
    c->MaxCars = 2;
    c->SpawnRate = 0.5f;
    Scene& s = t.world.scene();
    t.world.Frames(2);
    EXPECT_EQ(Tagged(s, "CopCar"), 0) << "below the car cap no police come";
    t.world.Seconds(6);
    EXPECT_EQ(Tagged(s, "Car"), 2);
    EXPECT_EQ(Tagged(s, "CopCar"), 2);
    for (GameObject* cop : s.FindGameObjectsWithTag("CopCar")) {
        auto* driver = dynamic_cast<NPC*>(cop->GetComponent<VehicleManagerOld>()->AIDriver.get());
        ASSERT_NE(driver, nullptr);
        EXPECT_TRUE(driver->IsCop);
    }
}

TEST(CarSpawner, NeverDrawsTheLastTemplateAndSkipsEmptyLists) {
    TrafficScene t;
    CarSpawner* c = t.Cars(80);
    const Template car = TrafficTemplates::Cars()[0];
    c->TheCar = {Named(car, "Car0"), Named(car, "Car1"), Named(car, "Car2")};
    c->TheDriver = nullptr;
    // The high cap and short rate give many draws in three seconds, so a last entry that could be
    // drawn would very likely show up.
    c->MaxCars = 40;
    c->SpawnRate = 0.1f;
    t.world.Seconds(3);
    const auto drawn = CountByName(t.world.scene(), "Car");
    EXPECT_GT(drawn.count("Car0") + drawn.count("Car1"), 0u);
    EXPECT_EQ(drawn.count("Car2"), 0u) << "the last entry is never drawn";

    TrafficScene one;
    CarSpawner* single = one.Cars(80);
    single->TheCar = {Named(car, "Only")};
    one.world.Frames(2);
    EXPECT_EQ(CountByName(one.world.scene(), "Car")["Only"], 2) << "a one-entry list draws its entry";

    TrafficScene none;
    CarSpawner* empty = none.Cars(80);
    empty->TheCar.clear();
    empty->ForwardPath.clear();
    none.world.Seconds(1);
    EXPECT_EQ(Tagged(none.world.scene(), "Car"), 0);
}

TEST(SpawnedVehicle, CarsLeftBehindAreRemovedButWorldCarsAndThePlayersCarStay) {
    TrafficScene t;
    CarSpawner* c = t.Cars(80);
    t.world.Frames(2);
    // With the spawner switched off no new cars arrive, and the two already made are the only ones
    // that can change.
    c->gameObject().SetActive(false);
    std::vector<VehicleManagerOld*> cars = t.SpawnedCars();
    ASSERT_EQ(cars.size(), 2u);
    Ref<GameObject> left = &cars[0]->gameObject();
    Ref<GameObject> kept = &cars[1]->gameObject();
    // The agent is reached through its car, so the reference has to be taken while the car still
    // exists. A Ref tests false once its object is destroyed, which is what the last checks use.
    Ref<GameObject> pilot = &cars[0]->TheAgent->gameObject();
    // The player once drove the second car.
    cars[1]->TheP = t.player;
    // One frame with TheP set is enough for the car to count as the player's. TheP and the driver
    // are then cleared, so neither can be the reason it stays.
    t.world.Frames(1);
    cars[1]->TheP = nullptr;
    cars[1]->AIDriver = nullptr;
    GameObject* world = t.world.scene().Instantiate(TrafficTemplates::Cars()[0], {78, 0.5f, 10}, Quaternion::identity());
    Ref<GameObject> worldCar = world;

    // The player ends up about 170 m from the cars near x = 80.
    t.player->gameObject().GetComponent<Rigidbody>()->MovePosition({-90, 1.05f, 0});
    t.world.Seconds(6);
    EXPECT_FALSE(left) << "driverless and far behind";
    EXPECT_TRUE(kept) << "the player's car stays";
    EXPECT_TRUE(worldCar) << "world vehicles are never removed";
    EXPECT_FALSE(pilot) << "the removed car's pilot agent goes with it";
}

TEST(NPCSpawner, AlternatesDirectionsThenFillsWithOfficersUpToTheirCap) {
    TrafficScene t;
    NPCSpawner* n = t.Walkers(20);
    n->MaxPeople = 3;
    n->MaxCop = 2;
    Scene& s = t.world.scene();
    auto reversed = [&] {
        int k = 0;
        for (NPC* npc : s.FindObjectsOfType<NPC>()) k += npc->IsReverse;
        return k;
    };
    t.world.Frames(1);
    ASSERT_EQ(Tagged(s, "NPC"), 1);
    EXPECT_EQ(reversed(), 0);
    EXPECT_EQ(s.FindObjectsOfType<NPC>()[0]->Destinations.size(), n->Path.size());
    t.world.Seconds(0.9f);
    EXPECT_EQ(Tagged(s, "NPC"), 1) << "a forward walker makes the spawner wait its rate";
    // The loop stops on the very frame the second walker appears. The check for a third walker one
    // frame later depends on that: a reverse walker causes no wait, while a forward one does.
    for (int i = 0; i < 20 && Tagged(s, "NPC") == 1; ++i) t.world.Frames(1);
    ASSERT_EQ(Tagged(s, "NPC"), 2);
    EXPECT_EQ(reversed(), 1) << "the next one walks the route backwards";
    t.world.Frames(1);
    EXPECT_EQ(Tagged(s, "NPC"), 3) << "and the one after it comes on the next frame";
    t.world.Seconds(6);
    EXPECT_EQ(Tagged(s, "NPC"), 3);
    EXPECT_EQ(Tagged(s, "CopNPC"), 2);
}

// Officers come only after the twelve pedestrians are there, so the short rate has to leave time
// for both. The large officer cap gives enough draws to make missing one of three templates very
// unlikely.
TEST(NPCSpawner, OfficersDrawFromEveryTemplatePedestriansNeverTheLast) {
    TrafficScene t;
    NPCSpawner* n = t.Walkers(20);
    const Template walker = TrafficTemplates::Pedestrians()[0], officer = TrafficTemplates::Officers()[0];
    n->People = {Named(walker, "P0"), Named(walker, "P1"), Named(walker, "P2")};
    n->Cop = {Named(officer, "C0"), Named(officer, "C1"), Named(officer, "C2")};
    n->MaxPeople = 12;
    n->MaxCop = 30;
    n->SpawnRate = 0.05f;
    t.world.Seconds(3);
    Scene& s = t.world.scene();
    auto people = CountByName(s, "NPC");
    auto cops = CountByName(s, "CopNPC");
    EXPECT_EQ(people.count("P2"), 0u);
    EXPECT_EQ(cops.size(), 3u) << "every officer template is drawn";

    TrafficScene empty;
    NPCSpawner* e = empty.Walkers(20);
    e->People.clear();
    e->Cop.clear();
    // A cap of zero takes the spawner straight to the officers' turn, so the empty officer list is
    // really reached.
    e->MaxPeople = 0;
    empty.world.Seconds(1);
    EXPECT_EQ(Tagged(empty.world.scene(), "NPC") + Tagged(empty.world.scene(), "CopNPC"), 0);
}

TEST(ProtoVehicleSpawner, MakesAVehicleEveryFourSecondsUpToItsCap) {
    TestWorld w;
    Scene& s = w.scene();
    auto* proto = s.Create("Proto")->AddComponent<ProtoVehicleSpawner>();
    proto->TheVeh = [](Scene& sc) { return sc.Create("Made"); };
    proto->MaxAlive = 100;
    w.Seconds(59.9f);
    // Fifteen in 59.9 s means the first one does not wait a full interval: made at about 0, 4, 8
    // and so on up to 56 s, they come to 56 / 4 + 1 = 15.
    EXPECT_EQ(proto->Alive(), 15);
    // The cap is lowered to the present count, so the next 20 s, enough for five more, must add
    // nothing.
    proto->MaxAlive = 15;
    w.Seconds(20);
    EXPECT_EQ(proto->Alive(), 15) << "at its cap it makes no more";
    s.Destroy(s.Find("Made"));
    // Slightly more than one interval, so the replacement is due whatever point of the four
    // seconds the timer had reached.
    w.Seconds(4.1f);
    EXPECT_EQ(proto->Alive(), 15) << "a lost vehicle is replaced";
}

}  // namespace
}  // namespace isles::testing
