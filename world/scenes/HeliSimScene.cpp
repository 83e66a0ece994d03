/*
 * Builds the whole flying scene in code: ground and sea, a marked flight plan, the helicopter with
 * its moving controls and sounds, two cameras, a sun and the HUD. GroundHeight is the shared
 * source of height, so the terrain, the waypoints, the pad and the helicopter's starting point
 * agree. BuildHeliSimScene runs the helpers in a fixed order: the helicopter is set on the pad
 * before Views reads its position, and the cockpit displays come last because they serve the
 * helicopter already in the scene. AddHeliSimEntry stands apart and puts the button that leads
 * here on another canvas.
 */
#include "world/scenes/HeliSimScene.h"

#include <cmath>
#include <memory>
#include <string>

#include "core/AppControls.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Heightfield.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UiBuilder.h"
#include "helicopter/sim/FlightControlsPhysicsController.h"
#include "helicopter/sim/FlightControlsPositionController.h"
#include "helicopter/sim/LookInDirectionOfTravel.h"
#include "helicopter/sim/ObjectIdentifiers.h"
#include "helicopter/sim/ObjectSwitcher.h"
#include "helicopter/sim/SimulatedHelicopter.h"
#include "helicopter/sim/SoundController.h"
#include "helicopter/sim/smoothFollow.h"
#include "world/templates/Layers.h"
#include "world/templates/LowPoly.h"
#include "world/templates/VehicleTemplates.h"
#include "world/templates/WorldObjectTemplates.h"

namespace isles {
namespace {

using namespace rotorwing;

// The terrain and the sea share this layer, so one mask lets the chase camera and the simulation's
// terrain checks meet both.
constexpr uint32_t kTerrainMask = 1u << layers::kGround;
constexpr float kExtent = 4000;  // m, the square the terrain covers, centred on the pad
// Samples per side: 161 samples leave 160 gaps, so 4000 m is divided into steps of 25 m.
constexpr int kSamples = 161;

// One smooth bump: x and z place its peak, height is what it adds there, and radius sets how fast
// it falls off. Bumps add up where they overlap.
struct Hill {
    float x, z, height, radius;
};
// Hills north-east of the pad, a ridge to the west, the sea to the south and east.
constexpr Hill kHills[] = {
    {700, 900, 260, 350}, {1100, 1300, 380, 420}, {-900, 700, 180, 300}, {-600, 1500, 300, 380}, {200, 400, 60, 200},
};

// Ground height in metres at a world x-z point; it may be negative, which puts the ground under
// the sea. At the pad it gives about 6.4: the base of 6 plus 60 * exp(-5), or 0.4, from the hill
// at (200, 400).
float GroundHeight(float x, float z) {
    // Each slope drops 1.2 m per 100 m. Hills aside, the base of 6 is used up after 500 m, so the
    // shore lies near z = -800 and x = 1900.
    float h = 6 - 0.012f * std::max(0.f, -z - 300) - 0.012f * std::max(0.f, x - 1400);  // slopes into the sea
    for (const Hill& hill : kHills) {
        // Squared distance measured in radii, so one radius from the peak exp(-1) leaves about
        // 37%: the 260 m hill still adds some 96 m at 350 m.
        const float d2 = ((x - hill.x) * (x - hill.x) + (z - hill.z) * (z - hill.z)) / (hill.radius * hill.radius);
        h += hill.height * std::exp(-d2);
    }
    return h;
}

// Samples GroundHeight once into a field, then makes both the visible mesh and the collider from
// it, so what is seen and what is solid match.
void Terrain(Scene& scene) {
    const Vector2 origin{-kExtent / 2, -kExtent / 2};
    Heightfield field(kSamples, kSamples, origin, {kExtent, kExtent});
    // The extremes start far outside the possible heights, so the first sample replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (int r = 0; r < kSamples; ++r)
        for (int c = 0; c < kSamples; ++c) {
            const Vector2 p = field.SamplePosition(c, r);
            const float h = GroundHeight(p.x, p.y);
            field.Set(c, r, h);
            lo = std::min(lo, h), hi = std::max(hi, h);
        }
    GameObject* ground = scene.Create("Terrain");
    ground->layer = layers::kGround;
    ground->AddComponent<MeshRenderer>(MeshFactory::Terrain(field, {}, 1), Material::MakeTerrain());
    auto data = std::make_shared<TerrainData>();
    data->resolution = kSamples;
    data->size = {kExtent, hi - lo, kExtent};
    // Heights are stored as fractions of the range, 0 at lo and 1 at hi. The collider undoes this
    // with its vertical size of hi - lo and its position at lo, so these three must change
    // together. The hills keep hi above lo, which the division needs.
    for (float h : field.heights()) data->heights.push_back((h - lo) / (hi - lo));
    GameObject* solid = scene.Create("TerrainCollider");
    solid->layer = layers::kGround;
    // The collider starts at the terrain's corner, (-2000, -2000) in x-z, and not at its centre.
    solid->transform().SetPosition({origin.x, lo, origin.y});
    solid->AddComponent<TerrainCollider>()->SetTerrainData(data);

    // The sea is solid at its surface: the rays of the displays see it as height 0.
    GameObject* sea = scene.Create("Sea");
    sea->tag = "Water";
    sea->layer = layers::kGround;
    sea->AddComponent<MeshRenderer>(MeshFactory::Plane({3 * kExtent, 3 * kExtent}, 60, 60), Material::MakeSea(nullptr));
    auto* surface = sea->AddComponent<BoxCollider>();
    surface->SetSize({3 * kExtent, 20, 3 * kExtent});
    // A box 20 high centred at -10 has its top exactly at 0, level with the drawn plane.
    surface->SetCenter({0, -10, 0});
}

// A circuit from the pad over the hills, out over the sea and back.
void FlightPlanMarkers(Scene& scene) {
    GameObject* plan = scene.Create("FlightPlan");
    plan->AddComponent<FlightPlan>();
    // Every object under the plan is a waypoint, so the poles that show them stand apart.
    GameObject* poles = scene.Create("WaypointPoles");
    const Vector2 points[] = {{0, 600}, {800, 1150}, {1700, 300}, {900, -900}, {-300, -500}, {0, 20}};
    int i = 0;
    for (Vector2 p : points) {
        // Over the sea the marker stays on the surface: at (900, -900) the ground is about -1.2,
        // so the waypoint gets height 0.
        const Vector3 at{p.x, std::max(GroundHeight(p.x, p.y), 0.f), p.y};
        const std::string name = "Waypoint" + std::to_string(++i);
        scene.Create(name, &plan->transform())->transform().SetPosition(at);
        GameObject* pole = scene.Create(name + "Pole", &poles->transform());
        pole->transform().SetPosition(at);
        // Centred at 15 with a height of 30, the pole stands with its foot on the waypoint; the
        // beacon at 31 caps it.
        LowPoly::Part(*pole, "Pole", Shape::Cylinder, {0, 15, 0}, {0.6f, 30, 0.6f}, Color::FromBytes(250, 250, 250));
        LowPoly::Part(*pole, "Beacon", Shape::Sphere, {0, 31, 0}, {3, 3, 3}, LowPoly::Glow(Color::FromBytes(255, 60, 230)));
    }
}

Transform* CockpitPart(GameObject& parent, const char* name, Vector3 at, Vector3 size, Color color) {
    // The returned transform is the pivot, not the visible box. The box is raised by half its
    // height, so a 0.6 m stick has its centre at 0.3 and swings about its foot when the pivot
    // turns.
    GameObject* pivot = LowPoly::Marker(parent, name, at);
    LowPoly::Part(*pivot, "Grip", Shape::Box, {0, size.y / 2, 0}, size, color);
    return &pivot->transform();
}

// Turns the template's shape into the simulated aircraft and returns its root, still unplaced. The
// parts are looked up by name, so renaming one in the template breaks the link here; DriverSeat is
// dereferenced below and must exist.
GameObject* Helicopter(Scene& scene) {
    GameObject* root = VehicleTemplates::BuildShape(scene, VehicleModel::SimHelicopter);
    root->name = "SimHelicopter";
    root->tag = "Untagged";
    root->layer = layers::kPlayerVehicle;
    auto* skids = root->AddComponent<BoxCollider>();
    skids->SetSize({2.0f, 0.4f, 3.6f});
    // The box is 0.4 high and centred at 0.2, so its underside is at the root's own height. This
    // lets the caller place the root by ground height alone.
    skids->SetCenter({0, 0.2f, 0.3f});

    SimulatedHelicopterParts parts;
    // The hub and the empty centre of mass share x = 0 and z = 0.4, so the hub sits directly above
    // the mass, 1.65 m higher.
    parts.mainRotor = &LowPoly::Marker(*root, "RotorHub", {0, 3.05f, 0.4f})->transform();
    parts.tailRotor = root->transform().Find("TailRotor");
    parts.mainRotorBlades = root->transform().Find("MainRotor");
    // The tail rotor uses one transform both as its position and as its blades, while the main
    // rotor has a separate hub marker.
    parts.tailRotorBlades = parts.tailRotor;
    parts.emptyCenterOfMass = &LowPoly::Marker(*root, "EmptyCenterOfMass", {0, 1.4f, 0.4f})->transform();
    parts.pilot = root->transform().Find("DriverSeat");
    parts.copilot = root->transform().Find("PassengerSeat");
    parts.cargo = root->transform().Find("CargoHook");
    parts.fuelTanks = {root->transform().Find("FuelTank"), &LowPoly::Marker(*root, "AftFuelTank", {0, 1.0f, -1.4f})->transform()};
    parts.tankPounds = 100;
    parts.terrainLayers = kTerrainMask;
    SimulatedHelicopter h = ConfigureSimulatedHelicopter(*root, parts);
    // With half the lift on the cyclic a held key tips the aircraft over in two seconds; this
    // share and a firmer pendulum settle full stick at about 23 degrees of pitch or bank.
    h.physics->liftCyclicPercentage = 15;
    h.physics->pendulumEffectFactor = 0.5f;
    // The collective starts fully down, so the helicopter waits on the pad for its pilot.
    h.controls->CollectiveFloat = h.controls->collectivePosition = -1;

    // The pilot's controls in front of the left seat, turned with the inputs.
    GameObject& seat = root->transform().Find("DriverSeat")->gameObject();
    auto* controls = h.controls;
    // Positions are local to the pilot's seat, with negative x to the left. The lists take several
    // controls each, and only this seat is fitted.
    controls->cyclicSticks = {CockpitPart(seat, "CyclicStick", {0, -0.45f, 0.45f}, {0.05f, 0.6f, 0.05f}, Color::black())};
    controls->collectiveLevers = {CockpitPart(seat, "CollectiveLever", {-0.3f, -0.35f, 0.1f}, {0.05f, 0.05f, 0.5f},
                                              Color::FromBytes(60, 60, 60))};
    controls->leftPedals = {CockpitPart(seat, "LeftPedal", {-0.18f, -0.9f, 0.8f}, {0.1f, 0.2f, 0.04f}, Color::black())};
    controls->rightPedals = {CockpitPart(seat, "RightPedal", {0.18f, -0.9f, 0.8f}, {0.1f, 0.2f, 0.04f}, Color::black())};

    for (const char* name : {"EngineSound", "RotorSound"}) {
        GameObject* go = scene.Create(name, &root->transform());
        auto* source = go->AddComponent<AudioSource>();
        source->clip = AudioClips::EngineHum();
        source->loop = true;
        // Silent at first; the looping clip is heard only once the volume is raised.
        source->volume = 0;
        // The first letter tells the two names apart, so another name in the list would need its
        // own test.
        if (name[0] == 'E')
            go->AddComponent<EngineSound>();
        else
            go->AddComponent<RotorSound>();
    }
    root->AddComponent<SoundController>();
    return root;
}

// Makes the two views and hands them to a switcher. The chase view is a free object that
// smoothFollow moves, while the cockpit view is a child of the helicopter and is carried along
// with it.
void Views(Scene& scene, GameObject& heli) {
    GameObject* chase = scene.Create("ChaseView");
    chase->tag = "MainCamera";
    auto* cam = chase->AddComponent<Camera>();
    // The terrain's diagonal is about 5660 m, so 9000 keeps the far corner in view from anywhere
    // above it at ordinary heights.
    cam->farClipPlane = 9000;
    chase->AddComponent<AudioListener>();
    auto* follow = chase->AddComponent<smoothFollow>();
    follow->target = &heli.transform();
    follow->distance = 10;
    follow->height = 5;
    follow->correctedHeightDamping = 0;
    follow->rotationDamping = 3;
    follow->collisionLayers = kTerrainMask;
    // The same 5 up and 10 behind as the follow settings, so the camera begins where it is meant
    // to settle. This needs the helicopter in its final place already.
    chase->transform().SetPosition(heli.transform().position() + Vector3{0, 5, -10});

    GameObject* cockpit = scene.Create("CockpitView", &heli.transform());
    cockpit->tag = "MainCamera";
    cockpit->transform().SetLocalPosition({-0.45f, 2.0f, 1.0f});
    auto* cockpitCam = cockpit->AddComponent<Camera>();
    cockpitCam->farClipPlane = 9000;
    // The stick, lever and pedals are close to the eye, and a larger near distance could cut them
    // off.
    cockpitCam->nearClipPlane = 0.1f;
    cockpitCam->fieldOfView = 70;
    cockpit->AddComponent<AudioListener>();
    cockpit->AddComponent<LookInDirectionOfTravel>()->rootTransform = &heli.transform();

    GameObject* views = scene.Create("Views");
    auto* switcher = views->AddComponent<ObjectSwitcher>();
    switcher->comment = "Chase and cockpit views";
    switcher->objects = {chase, cockpit};
    // Index into objects: 0 is the chase view.
    switcher->selectionAtLoad = 0;
}

}  // namespace

void BuildHeliSimScene(Scene& scene) {
    Scene::ConstructionScope scope(scene);
    RenderSettings::Reset();
    Terrain(scene);
    FlightPlanMarkers(scene);
    WorldObjectTemplates::Helipad(scene)->transform().SetPosition({0, GroundHeight(0, 0), 0});
    GameObject* heli = Helicopter(scene);
    // Starts 5 cm above the ground height, so the skids settle onto the pad and do not begin
    // inside it.
    heli->transform().SetPosition({0, GroundHeight(0, 0) + 0.05f, 0});
    Views(scene, *heli);
    GameObject* sun = scene.Create("Sun");
    sun->transform().SetRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>();

    UiBuilder ui(scene);
    Canvas* hud = ui.CreateCanvas("SimHud", 10);
    auto* app = hud->gameObject().AddComponent<AppControls>();
    // The button below passes no scene name, so its destination is the one set here.
    app->sceneName = "game";
    Button* back = ui.AddButton(&hud->transform(), "BackToIslands", {UiAnchor::TopRight, {-10, -10}, {110, 30}}, "ISLANDS",
                                "LoadNextScene");
    // With the pivot at the top right, the button's own corner sits 10 in from the canvas corner.
    back->rectTransform()->pivot = {1, 1};
    BuildHeliSimCockpit(scene, *hud);
}

void AddHeliSimEntry(Canvas& hud) {
    UiBuilder ui(hud.gameObject().scene());
    // Here the scene name travels with the button. It spans 204 to 314 from the right edge: the
    // offset, then its width of 110.
    Button* open = ui.AddButton(&hud.transform(), "HeliSimButton", {UiAnchor::TopRight, {-204, -12}, {110, 30}},
                                "HELI SIM", "LoadNextScene", kHeliSimSceneName);
    open->rectTransform()->pivot = {1, 1};
}

}  // namespace isles
