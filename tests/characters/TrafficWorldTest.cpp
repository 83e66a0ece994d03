// Traffic in the game world: a minute of driving a lap of the town with every spawner live.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "characters/CarSpawner.h"
#include "characters/NPC.h"
#include "characters/NPCSpawner.h"
#include "characters/SpawnedVehicle.h"
#include "core/GameManager.h"
#include "engine/core/Debug.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestWorld.h"
#include "world/scenes/TrafficBuilder.h"
#include "world/scenes/WorldScenes.h"

namespace isles::testing {
namespace {

constexpr float kSpeed = 15;

TEST(TrafficWorld, AMinuteAcrossTownKeepsTrafficWithinItsCapsAndClearsWhatIsLeftBehind) {
    TestWorld world;
    ScopedLogCapture log;
    // Physics and navigation are added before the scene loads, so both are in place when its
    // objects start.
    world.engine().AddSystem(std::make_unique<PhysicsWorld>());
    world.engine().AddSystem(std::make_unique<NavigationSystem>());
    WorldOptions options;
    options.navCacheFolder = (std::filesystem::temp_directory_path() / "isles-traffic-test-navmesh").string();
    RegisterWorldScenes(world.engine(), options);
    ASSERT_TRUE(world.engine().LoadSceneImmediate(1));
    Scene& s = world.scene();
    world.Frames(2);

    std::vector<CarSpawner*> cars = s.FindObjectsOfType<CarSpawner>();
    std::vector<NPCSpawner*> walkers = s.FindObjectsOfType<NPCSpawner>();
    ASSERT_GE(cars.size(), 4u);
    ASSERT_GE(walkers.size(), 4u);
    float carCap = 0;
    // The largest cap of a single spawner serves below as the limit for the whole town: the
    // spawners have to share it, not fill it one by one.
    for (const CarSpawner* c : cars) carCap = std::max(carCap, c->MaxCars);

    // The lap: the town's outer loop, driven by moving the player along its forward lane.
    auto lap = std::find_if(cars.begin(), cars.end(), [](const CarSpawner* c) { return c->gameObject().name.find("TownOuter") != std::string::npos; });
    ASSERT_NE(lap, cars.end());
    const std::vector<Ref<Transform>> route = (*lap)->ForwardPath;
    GameObject* player = s.FindWithTag("Player");
    auto* body = player->GetComponent<Rigidbody>();
    // A kinematic body goes where MovePosition puts it, so gravity and collisions with traffic
    // cannot push the player off the lap.
    body->isKinematic = true;
    auto* hub = s.FindWithTag("GameController")->GetComponent<GameManager>();

    std::set<const GameObject*> seenCars, seenPeople;
    size_t leg = 0;
    Vector3 at = route[0]->position() + Vector3{0, 1.1f, 0};
    for (int second = 0; second < 60; ++second) {
        for (int f = 0; f < 60; ++f) {
            Vector3 to = route[(leg + 1) % route.size()]->position() + Vector3{0, 1.1f, 0};
            const float step = kSpeed / 60;
            // The last stretch to a point is shorter than a full step, so the player lands on the
            // point instead of overshooting it. With 0.1 m left it moves 0.1 m, and the next frame
            // heads for the following point; the modulo closes the loop.
            if (Vector3::Distance(at, to) <= step) {
                at = to;
                leg = (leg + 1) % route.size();
            } else {
                at = at + (to - at).normalized() * step;
            }
            body->MovePosition(at);
            world.Frames(1);
        }
        SCOPED_TRACE(::testing::Message() << "after " << second + 1 << " s");
        int spawned = 0, spawnedCops = 0;
        for (SpawnedVehicle* v : s.FindObjectsOfType<SpawnedVehicle>()) {
            GameObject& car = v->gameObject();
            // The sets keep addresses for counting and do not follow them, since the objects may
            // be gone by the next second. A reused address can only make the count too low.
            seenCars.insert(&car);
            (car.tag == "CopCar" ? spawnedCops : spawned) += 1;
            const auto* vm = car.GetComponent<VehicleManagerOld>();
            // The cast gives null for a car without an NPC driver, which skips the check. A driver
            // passes when seated in this car or when still on the way to it.
            if (auto* driver = dynamic_cast<const NPC*>(vm->AIDriver.get()))
                EXPECT_TRUE(driver->TheVehicle.get() == &car || (driver->EnterVehicle && driver->AICar.get() == &car)) << car.name << "'s driver is not in it";
            EXPECT_LT(Vector3::Distance(car.transform().position(), at), 250.f) << car.name << " was left behind";
        }
        EXPECT_LE(spawned, carCap);
        EXPECT_LE(spawnedCops, 2);
        // Drivers come with their cars whatever the people cap; a pair's second walker may top it by one.
        const float people = static_cast<float>(s.FindGameObjectsWithTag("NPC").size());
        const float officers = static_cast<float>(s.FindGameObjectsWithTag("CopNPC").size());
        // Spawned cars add one driver each to the people allowed. With 3 cars on the road the
        // limit is kMaxPeople + 3 + 1.
        EXPECT_LE(people, TrafficBuilder::kMaxPeople + static_cast<float>(spawned) + 1) << "walkers beyond the cap";
        EXPECT_LE(officers, walkers[0]->MaxCop + static_cast<float>(spawnedCops) + 1);
        for (GameObject* p : s.FindGameObjectsWithTag("NPC")) seenPeople.insert(p);
    }
    EXPECT_GE(seenCars.size(), 6u) << "traffic came and went";
    EXPECT_GE(seenPeople.size(), 12u);
    // The registries are held to fixed sizes at the end of the lap, so entries for people and cars
    // that were removed on the way must not pile up in them.
    EXPECT_LT(hub->TheNpcScript.size(), 80u) << "removed people leave the registry";
    EXPECT_LT(hub->TheVehScript.size(), 120u);
}

}  // namespace
}  // namespace isles::testing
