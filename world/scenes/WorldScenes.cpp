/*
 * Registers four scenes, builds the loading and demo ones directly and queues the game scene as
 * steps. The loading scene starts a prefetch of the layout, and the game scene takes the layout
 * from that same shared object. BuildGameScene runs the same steps in one go, without a prefetch.
 * Each of these builds resets the render settings, which belong to no single scene.
 */
#include "world/scenes/WorldScenes.h"

#include <chrono>
#include <future>
#include <memory>

#include "characters/FollowTargetCamera.h"
#include "characters/ProtoVehicleSpawner.h"
#include "core/GameCoreSetup.h"
#include "engine/audio/EngineSounds.h"
#include "engine/core/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UiBuilder.h"
#include "world/scenes/GameSceneBuilder.h"
#include "world/scenes/HeliSimScene.h"
#include "world/scenes/LoadPrefetch.h"
#include "world/scenes/SeaBuilder.h"
#include "world/scenes/SceneRules.h"
#include "world/templates/CharacterTemplates.h"
#include "world/templates/Layers.h"
#include "world/templates/LowPoly.h"
#include "world/templates/VehicleTemplates.h"
#include "world/templates/WorldObjectTemplates.h"

namespace isles {

void BuildLoadingScene(Scene& scene) {
    RenderSettings::Reset();
    BuildLoadScreen(scene);
}

// Only queues the work, apart from the engine voices, which start at once on another thread. The
// layout is not filled until the first step has run.
void PlanGameScene(Scene& scene, SceneBuildSteps& steps, const WorldOptions& options, WorldBuildStats* statsOut,
                   LoadPrefetch* prefetch) {
    // State the steps share; their copies of the shared pointer keep it alive. Member order
    // matters: members are destroyed in reverse, so the voices task is waited for first, and the
    // builder goes before the layout it was given.
    struct Build {
        // Taken when the build is planned, so the reported time includes any wait between steps.
        std::chrono::steady_clock::time_point begin = std::chrono::steady_clock::now();
        WorldLayout layout;
        WorldBuildStats stats;
        std::unique_ptr<GameSceneBuilder> builder;
        /// The engine voices the vehicles' first frame asks for, made meanwhile (at once when the
        /// loading screen made them already).
        std::future<void> voices;
    };
    auto build = std::make_shared<Build>();
    // Runs from voice 0 up to Helicopter, so a voice declared after that one would not be made
    // ahead.
    build->voices = std::async(std::launch::async, [] {
        for (int v = 0; v <= static_cast<int>(EngineVoice::Helicopter); ++v) EngineSounds::For(static_cast<EngineVoice>(v));
    });
    // The layout is still empty here. The first step assigns into this same object, whose address
    // does not change, so the builder can be given it early.
    build->builder = std::make_unique<GameSceneBuilder>(scene, build->layout);
    steps.Add(prefetch ? 1 : 130, [build, options, prefetch] {
        RenderSettings::Reset();
        build->layout = prefetch ? prefetch->Take(options.seed, options.sizeFactor)
                                 : WorldGenerator::Generate(options.seed, options.sizeFactor);
    });
    build->builder->Plan(steps, options, build->stats);
    steps.Finally([build, statsOut] {
        const WorldBuildStats& stats = build->stats;
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - build->begin).count();
        Debug::Logf("World built in {:.0f} ms: {} objects, {} vehicles, {} buildings, {} scenery items, {} coins, {} courses{}",
                    ms, stats.objects, stats.vehicles, stats.buildings, stats.sceneryItems, stats.coins, stats.courses,
                    stats.navMeshFromCache ? ", navmesh from cache" : "");
        if (statsOut) *statsOut = stats;
    });
}

WorldBuildStats BuildGameScene(Scene& scene, const WorldOptions& options) {
    WorldBuildStats stats;
    SceneBuildSteps steps;
    PlanGameScene(scene, steps, options, &stats);
    // Everything runs before the return, so the local stats outlive the steps that write to them.
    steps.RunAll();
    return stats;
}

void BuildDemoScene(Scene& scene) {
    RenderSettings::Reset();
    // A flat test island in the sea with the demo vehicles on it.
    GameObject* ground = scene.Create("DemoGround");
    ground->layer = layers::kGround;
    ground->AddComponent<MeshRenderer>(MeshFactory::Plane({400, 400}, 4, 4), LowPoly::Paint(Color::FromBytes(110, 170, 72)));
    ground->transform().SetPosition({0, 2, 0});
    auto* floor = ground->AddComponent<BoxCollider>();
    // The box is 4 m thick and centred 2 m under the plane, so it spans y -2 to 2 and its top is
    // level with the drawn ground.
    floor->SetSize({400, 4, 400});
    floor->SetCenter({0, -2, 0});
    // The water volume the floating bodies look for; the endless tiles draw the sea.
    GameObject* sea = scene.Create("Water");
    sea->tag = "Water";
    auto* volume = sea->AddComponent<BoxCollider>();
    // 30 m tall and centred at -15, so the water's surface is at y 0, 2 m below the top of the
    // ground.
    volume->SetSize({3000, 30, 3000});
    volume->SetCenter({0, -15, 0});
    volume->SetTrigger(true);

    auto place = [&](GameObject* go, Vector3 p, float yaw) {
        go->transform().SetPositionAndRotation(p, Quaternion::Euler(0, yaw, 0));
        return go;
    };
    place(WorldObjectTemplates::Helipad(scene), {0, 2, 40}, 0);
    place(VehicleTemplates::Build(scene, VehicleModel::SimHelicopter), {0, 2.2f, 40}, 0);
    // The ground ends at z -200, so the boat starts at water level, 40 m beyond its edge.
    GameObject* hullBoat = place(VehicleTemplates::Build(scene, VehicleModel::HullBoat), {0, 0, -240}, 90);
    place(VehicleTemplates::Build(scene, VehicleModel::Sedan), {-12, 2.3f, 0}, 0);
    place(VehicleTemplates::Build(scene, VehicleModel::SportsCar), {-6, 2.3f, 0}, 0);
    place(CharacterTemplates::Player(scene), {10, 2.05f, 0}, 0);
    // A test rig for vehicle churn: a hatchback every 4 s, at most five at a time.
    place(scene.Create("ProtoVehicleSpawner"), {30, 2.5f, 0}, 0)->AddComponent<ProtoVehicleSpawner>()->TheVeh =
        VehicleTemplates::For(VehicleModel::Hatchback);

    GameObject* sun = scene.Create("Sun");
    sun->transform().SetRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>();
    auto seaLook = std::make_shared<Material>(Color::FromBytes(30, 110, 170, 190));
    seaLook->transparent = true;
    WaveShape swell;
    swell.amplitude = 0.4f;
    swell.wavelength = 26;
    swell.speed = 3;
    SeaBuilder::EndlessSea(scene, *hullBoat, seaLook, swell);

    // The camera rides behind the hull boat, looking a little down at it.
    GameObject* rig = scene.Create("Camera Rig");
    // The hull boat's template must carry this marker: the rig takes both its starting pose and
    // its follow target from it.
    Transform* spot = hullBoat->transform().Find("ChaseCameraSpot");
    rig->transform().SetPositionAndRotation(spot->position(), spot->rotation());
    auto* follow = rig->AddComponent<FollowTargetCamera>();
    follow->Target = spot;
    follow->PositionFolowForce = 3;
    follow->RotationFolowForce = 2;
    GameObject* cam = scene.Create("Main Camera", &rig->transform());
    cam->tag = "MainCamera";
    // The tilt is on the child camera, so it adds to whatever rotation the rig takes.
    cam->transform().SetLocalRotation(Quaternion::Euler(12, 0, 0));
    cam->AddComponent<Camera>()->farClipPlane = 3000;
    // Runs last so that it sees the finished scene. The demo flag lets the ProtoVehicleSpawner
    // through, which is one of the listed demo components.
    SceneRules::CheckAndLog(scene, true, {});
}

void RegisterWorldScenes(Engine& engine, const WorldOptions& options) {
    // The loading screen starts on the game scene's layout and sounds while it holds.
    auto prefetch = std::make_shared<LoadPrefetch>();
    // Options are captured by copy and the prefetch by shared pointer, so both last as long as the
    // registered scenes, and the raw pointer the game scene passes on stays valid.
    engine.RegisterScene(0, "loading", [options, prefetch](Scene& s) {
        BuildLoadingScene(s);
        prefetch->Start(options.seed, options.sizeFactor);
    });
    engine.RegisterSteppedScene(1, "game", [options, prefetch](Scene& s, SceneBuildSteps& steps) {
        PlanGameScene(s, steps, options, nullptr, prefetch.get());
    });
    engine.RegisterScene(2, "demo", [](Scene& s) { BuildDemoScene(s); });
    engine.RegisterScene(3, kHeliSimSceneName, [](Scene& s) { BuildHeliSimScene(s); });
}

}  // namespace isles
