/*
 * Checks the world scenes by their objects, physics answers and log lines instead of their pixels.
 * The fixture tests reach the game scene through the loading scene, then query tags, ground
 * materials and the navmesh, partly against a layout generated anew from the game seed. The plain
 * tests either build a tiny scene by hand or load scene 0 or 2 directly by index. A log capture
 * has to exist before the step it judges, since rule breaks are read from the log.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/Text.h"
#include "GameSceneLoad.h"
#include "support/TestWorld.h"
#include "core/GameCoreSetup.h"
#include "core/GameManager.h"
#include "world/scenes/SceneReferences.h"
#include "world/scenes/SceneRules.h"
#include "world/scenes/WorldScenes.h"
#include "world/templates/Layers.h"

namespace isles {
namespace {

// The game scene reached the way the player reaches it: the loading scene loads it.
class GameScene : public ::testing::Test {
protected:
    // Both systems go in before the load because the tests raycast and query the navmesh right
    // after it. A failed load is fatal here, and GoogleTest then skips the test body, so the tests
    // can rely on a loaded scene.
    void SetUp() override {
        world.engine().AddSystem(std::make_unique<PhysicsWorld>());
        world.engine().AddSystem(std::make_unique<NavigationSystem>());
        ASSERT_TRUE(testing::LoadGameSceneThroughLoading(world));
    }
    testing::TestWorld world;
    // Constructed with the fixture, before SetUp runs, so it also holds what the load itself logs.
    ScopedLogCapture log;
};

TEST_F(GameScene, LoadsFromTheLoadingSceneWithTheTaggedObjectsAndNoRuleBroken) {
    ASSERT_EQ(world.scene().name, "game");
    // Goes line by line so that a failure prints the broken rule itself and not just that there
    // was one.
    for (const auto& line : log.sink().Lines()) EXPECT_EQ(line.text.find("World rule broken"), std::string::npos) << line.text;
    for (const char* tag : {"Player", "GameController", "Optimizer", "MainCamera", "BulletPool", "GrappleHook", "Water", "BadZone"})
        EXPECT_NE(world.scene().FindWithTag(tag), nullptr) << tag;
    // Lower bounds leave the generator free to add more: GT 50 passes from 51 buildings on, GE 2
    // from two police cars on.
    EXPECT_GT(world.scene().FindGameObjectsWithTag("Building").size(), 50u);
    EXPECT_GT(world.scene().FindGameObjectsWithTag("Car").size(), 20u);
    EXPECT_GE(world.scene().FindGameObjectsWithTag("CopCar").size(), 2u);
    EXPECT_GT(world.scene().FindGameObjectsWithTag("Coin").size(), 100u);
    EXPECT_GE(world.scene().FindGameObjectsWithTag("Bomb").size(), 4u);
    EXPECT_GT(world.scene().FindGameObjectsWithTag("Fence").size(), 10u);
    // One pair of water and lava surfaces is on, the other waits.
    EXPECT_TRUE(world.scene().Find("WaterHigh")->activeSelf());
    // WaterLow is expected to be switched off, so the lookup has to admit inactive objects.
    EXPECT_FALSE(world.scene().Find("WaterLow", true)->activeSelf());
    EXPECT_NE(world.scene().Find("LavaLow", true), nullptr);
    // Three more frames catch rule breaks that are logged once the scene is running; the capture
    // still holds the lines from the load.
    world.Frames(3);
    EXPECT_FALSE(log.Contains("World rule broken"));
}

TEST_F(GameScene, GroundCarriesSandAndGrassMaterialsAndSpawnSpotsAreOnTheNavmesh) {
    // The layout is generated again, not read from the scene, so the checks hold only while the
    // scene is built from this same seed.
    WorldLayout layout = WorldGenerator::Generate(WorldGenerator::kGameSeed);
    // Casts from height 400 down to -400 against the ground layer alone, so roofs and vehicles in
    // between don't count. A miss gives "nothing", which fails the comparison readably and keeps
    // the empty hit from being dereferenced.
    auto materialBelow = [&](float x, float z) {
        RaycastHit hit;
        if (!Physics::Raycast({x, 400, z}, Vector3::down(), hit, 800, 1u << layers::kGround)) return std::string("nothing");
        return hit.collider->material()->name;
    };
    Vector3 start = layout.playerStart.position;
    // The layout's own answer is settled first, so a mismatch on the next line points at the
    // scene's material and not at a badly chosen spot.
    ASSERT_EQ(layout.ground.SurfaceAt(start.x + 30, start.z + 30), Surface::Grass);
    EXPECT_EQ(materialBelow(start.x + 30, start.z + 30), "Grass (Instance)");
    const IslandSite& main = layout.islands[0];
    // Walks along x in steps of 5 until the next sample is no longer above 0. If the ground drops
    // to 0 at 203 from the centre, x stops at 200 and the probe 6 back lands at 194. The probe is
    // thus 6 to 11 units inland, where the beach is expected. The centre is a 2D point whose y is
    // the world's z.
    float x = main.center.x;
    while (layout.ground.Sample(x + 5, main.center.y) > 0) x += 5;
    ASSERT_EQ(layout.ground.SurfaceAt(x - 6, main.center.y), Surface::Sand);
    EXPECT_EQ(materialBelow(x - 6, main.center.y), "Sand (Instance)");

    ASSERT_NE(NavigationSystem::Current()->navMesh(), nullptr);
    for (const IslandSite& island : layout.islands)
        for (Vector3 spot : island.spawnSpots) {
            NavMeshHit hit;
            // A spot passes when the navmesh lies within 1.5 units of it; it needn't lie exactly
            // on the mesh.
            EXPECT_TRUE(NavMesh::SamplePosition(spot, 1.5f, hit)) << island.name;
            EXPECT_GT(spot.y, 0.f);
        }
    // Pedestrian routes are walkable from one corner to the next.
    for (const WaypointLoop& loop : layout.loops)
        if (loop.use == RouteUse::Pedestrian) {
            NavMeshPath path;
            // Needs loops of at least five points. A true return is not taken as proof of a whole
            // route, so the status must also be complete.
            ASSERT_TRUE(NavMesh::CalculatePath(loop.points[0], loop.points[4], path)) << loop.name;
            EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << loop.name;
        }
}

TEST(WorldScenes, RuleCheckFindsMisplacedGeometryAndDemoComponents) {
    testing::TestWorld world;
    GameObject* building = world.scene().Create("Shed");
    building->tag = "Building";
    building->layer = layers::kCharacter;
    GameObject* hook = world.scene().Create("GrappleHook");
    hook->tag = "GrappleHook";
    hook->transform().SetPosition({0, 1, 0});
    GameObject* car = world.scene().Create("Car");
    car->tag = "Car";
    car->layer = layers::kNpcVehicle;
    EXPECT_EQ(SceneRules::Check(world.scene(), false).size(), 2u);
    ScopedLogCapture log;
    // The same scene gives its two breaks again and the line passed in counts as a third, 2 + 1 =
    // 3. It gets the same log prefix as the breaks found by the check.
    EXPECT_EQ(SceneRules::CheckAndLog(world.scene(), false, {"vehicle number 5"}), 3);
    EXPECT_TRUE(log.Contains("World rule broken: vehicle number 5"));
}

TEST(WorldScenes, ReferenceCheckNamesEveryUnsetFieldButThoseOfFeaturesToCome) {
    testing::TestWorld world;
    // No camera is passed, which is why TheMainCam is expected among the unset fields below.
    GameCoreParts parts = SetUpGameCore(world.scene(), nullptr);
    const std::vector<std::string> lines = SceneReferences::Check(world.scene());
    // Compares whole lines, so the text must match to the letter. It searches the first result
    // only; the second check further down does its own search.
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("GameManager.TheMainCam is not set"));
    EXPECT_TRUE(has("GameManager.Water is not set"));
    EXPECT_TRUE(has("EnvEffects.WaterEffects is not set"));
    EXPECT_FALSE(has("GameManager.HudCanvas is not set")) << "the game core sets it";
    // Awaiting() lists bare field names, so the ending is added here to form the line that must
    // not appear.
    for (const std::string& awaiting : SceneReferences::Awaiting())
        EXPECT_FALSE(has(awaiting + " is not set")) << awaiting;
    // Fills the first of the two variants and leaves the second null; the field must still be
    // reported as unset.
    parts.manager->Water = {world.scene().Create("Low"), nullptr};
    const std::vector<std::string> again = SceneReferences::Check(world.scene());
    EXPECT_NE(std::find(again.begin(), again.end(), "GameManager.Water is not set"), again.end()) << "one variant is not both";
}

TEST(WorldScenes, DemoSceneHoldsTheSimulatedHelicopterAndHullBoat) {
    testing::TestWorld world;
    RegisterWorldScenes(world.engine());
    ScopedLogCapture log;
    // Index 2 is the demo scene and index 0 the loading scene, as registered just above.
    ASSERT_TRUE(world.engine().LoadSceneImmediate(2));
    EXPECT_EQ(world.scene().name, "demo");
    EXPECT_NE(world.scene().Find("Simulated Helicopter"), nullptr);
    EXPECT_NE(world.scene().Find("Hull Boat"), nullptr);
    EXPECT_NE(world.scene().FindWithTag("MainCamera"), nullptr);
    EXPECT_FALSE(log.Contains("World rule broken"));
}

TEST(WorldScenes, LoadingSceneShowsProgressAndNews) {
    testing::TestWorld world;
    RegisterWorldScenes(world.engine());
    ASSERT_TRUE(world.engine().LoadSceneImmediate(0));
    EXPECT_EQ(world.scene().name, "loading");
    // The texts are read after a single frame, while progress still stands at 0%.
    world.Frames(1);
    GameObject* progress = world.scene().Find("Progress");
    GameObject* loading = world.scene().Find("Loading");
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(progress->GetComponent<Text>()->text, "0%");
    // An exact comparison, so the trailing space is part of the expected text.
    EXPECT_EQ(loading->GetComponent<Text>()->text, "加载... ");
    EXPECT_FALSE(world.scene().Find("NewsText")->GetComponent<Text>()->text.empty());
}

}  // namespace
}  // namespace isles
