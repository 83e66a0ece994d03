/*
 * Turns the planned world layout into scene objects through a queue of weighted build steps,
 * followed by a final step that hands over the navmesh and checks the result. The early steps fill
 * named root groups such as "Vehicles", "AutoShops" and "CoinGroups". The game core step later
 * finds these groups by name and sorts their children into the lists of the manager, shop and
 * optimisers, so the group names and the step order are both part of the contract. The player,
 * main camera and core parts are kept in members between steps, because the step that adds the
 * inhabitants needs all three.
 */
#include "world/scenes/GameSceneBuilder.h"

#include <algorithm>

#include <fmt/format.h>

#include "aeroplane/AeroplaneController.h"
#include "core/AppControls.h"
#include "common/Coin.h"
#include "core/DistanceOptimisation.h"
#include "core/EnvOptimisation.h"
#include "core/GameCoreSetup.h"
#include "core/Optimisation.h"
#include "characters/TheCam.h"
#include "engine/ui/Joystick.h"
#include "core/EnvEffects.h"
#include "core/GameManager.h"
#include "core/Rotate.h"
#include "core/Settings.h"
#include "core/StartVehicle.h"
#include "creative/CreativeSetup.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Debug.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticMeshMerge.h"
#include "progression/Challenge.h"
#include "progression/ChallengeDetails.h"
#include "progression/VehicleShop.h"
#include "helicopter/HelicopterController.h"
#include "vehicles/AutoShop.h"
#include "vehicles/PackCarController.h"
#include "vehicles/Trailer.h"
#include "water/Floater.h"
#include "world/gen/NumberingRules.h"
#include "world/gen/RoadPlanner.h"
#include "characters/CharacterSetup.h"
#include "characters/Player.h"
#include "world/templates/CreativeCatalog.h"
#include "world/templates/VehicleDrives.h"
#include "world/scenes/EconomyBuilder.h"
#include "world/scenes/CargoBuilder.h"
#include "world/scenes/GrappleBuilder.h"
#include "world/scenes/GroundBuilder.h"
#include "world/scenes/HeliSimScene.h"
#include "world/scenes/MapViewsBuilder.h"
#include "world/scenes/PeopleBuilder.h"
#include "world/scenes/SeaBuilder.h"
#include "world/scenes/SceneReferences.h"
#include "world/scenes/SceneRules.h"
#include "world/scenes/TrafficBuilder.h"
#include "world/templates/CharacterTemplates.h"
#include "world/templates/Layers.h"
#include "world/templates/LowPoly.h"
#include "world/templates/VehicleTemplates.h"
#include "world/templates/WeaponTemplates.h"
#include "world/templates/WorldObjectTemplates.h"

namespace isles {
namespace {

/// The repair zone on a repair shop's driveway, metres.
constexpr Vector3 kRepairZone{12, 4, 12};

// Parents first and sets the pose second, both in world space, so layout coordinates can be passed
// unchanged whatever the parent's own pose is. Only yaw is applied; any tilt the template gave its
// root is replaced. Returning the object lets callers wrap a template call directly.
GameObject* Place(GameObject* go, Transform* parent, Vector3 position, float yaw) {
    go->transform().SetParent(parent, false);
    go->transform().SetPositionAndRotation(position, Quaternion::Euler(0, yaw, 0));
    return go;
}

// Makes an empty object at a world pose, used for spots that other code looks up by name or
// transform. A null parent gives a root object, as the showroom does.
GameObject* Point(Scene& s, const std::string& name, Transform* parent, const Pose& pose) {
    GameObject* go = s.Create(name, parent);
    go->transform().SetPositionAndRotation(pose.position, pose.rotation());
    return go;
}

}  // namespace

// The name doubles as a lookup key: the game core finds several of these groups again with Find,
// so renaming one there or here leaves the matching list empty.
GameObject* GameSceneBuilder::Group(const char* name) { return scene_.Create(name); }

// Only queues the work; nothing is built until the steps run. The lambdas hold this and a
// reference to stats, so the builder and the stats must both outlive the run, while options are
// copied.
void GameSceneBuilder::Plan(SceneBuildSteps& steps, const WorldOptions& options, WorldBuildStats& stats) {
    // Weights: each part's share of the build time at the game's size, in milliseconds.
    steps.Add(65, [this] {
        GameObject* ground = GroundBuilder::Build(scene_, w_);
        // The terrain's and surfaces' collision trees build on workers while the rest is made,
        // instead of in the game's first frame.
        if (PhysicsWorld* physics = PhysicsWorld::Find()) physics->BuildAhead(ground->GetComponentsInChildren<Collider>(true));
    });
    // The town is cut into slices so that no single step holds up the loading for long. The slices
    // must run in order, because the first makes the group and the last merges the walls.
    constexpr int kTownParts = 2;
    for (int k = 0; k < kTownParts; ++k) steps.Add(2, [this, k] { Town(k, kTownParts); });
    steps.Add(17, [this] {
        Sites();
        Vehicles();
    });
    steps.Add(12, [this] {
        Courses();
        Pickups();
        Shops();
        Routes();
    });
    constexpr int kSceneryParts = 2;
    for (int k = 0; k < kSceneryParts; ++k) steps.Add(5, [this, k] { Scenery(k, kSceneryParts); });
    // Characters must come first: SceneObjects finds the player by tag and passes it on to the
    // game core. This step also needs the groups of all the earlier ones, since the core's lists
    // are filled from them.
    steps.Add(120, [this] {
        Characters();
        SceneObjects();
    });
    // Relies on player_, mainCamera_ and parts_, which the step before it sets.
    steps.Add(30, [this] { Inhabitants(); });
    // A cold cache builds the navmesh (hundreds of milliseconds); a warm one reads it.
    if (options.buildNavMesh) steps.Add(40, [this, options] { navMesh_ = BuildNavMesh(options); });
    // The navigation system drops its mesh when the scene before unloads, so it is handed over after.
    steps.Finally([this, &stats, wanted = options.buildNavMesh] {
        // Without a running engine, or when the mesh failed to build, the handover is skipped and
        // the rest of the step still runs. The navigation system is created here if nothing has
        // added it yet.
        if (wanted && navMesh_ && Engine::HasCurrent()) {
            Engine& engine = Engine::Current();
            NavigationSystem* nav = engine.GetSystem<NavigationSystem>();
            if (!nav) nav = engine.AddSystem(std::make_unique<NavigationSystem>());
            nav->SetNavMesh(navMesh_);
        }
        stats.navMeshFromCache = navMesh_ && navMesh_->loadedFromCache();
        Count(stats);
    });
}

// Scenery items and coins are added to what stats already holds, while the other figures are
// overwritten, so the caller should pass fresh stats.
void GameSceneBuilder::Count(WorldBuildStats& stats) const {
    stats.objects = scene_.objectCount();
    stats.vehicles = w_.vehicles.size();
    stats.buildings = w_.buildings.size();
    for (const SceneryGroup& g : w_.scenery) stats.sceneryItems += g.items.size();
    for (const CoinGroup& g : w_.coinGroups) stats.coins += g.coins.size();
    stats.courses = w_.courses.size();
    // The catalogue, course, economy and reference checks are joined into one list, so SceneRules
    // can report them together with its own and give a single violation count.
    std::vector<std::string> layoutRules = NumberingRules::CheckCatalog(VehicleCatalog::All());
    for (std::string& v : NumberingRules::CheckCourses(w_.courses)) layoutRules.push_back(std::move(v));
    for (std::string& v : EconomyBuilder::Check(scene_)) layoutRules.push_back(std::move(v));
    for (std::string& v : SceneReferences::Check(scene_)) layoutRules.push_back(std::move(v));
    stats.ruleViolations = SceneRules::CheckAndLog(scene_, false, layoutRules);
}

// Builds one slice of the buildings. Lamps, props and the wall merge wait for the last slice, when
// every building exists.
void GameSceneBuilder::Town(int part, int parts) {
    if (part == 0) town_ = &Group("Town")->transform();
    const size_t n = w_.buildings.size();
    // Multiplying before dividing makes the slices meet without gaps or overlaps even when the
    // count does not divide evenly: 5 buildings in 2 parts give 0 to 1 and then 2 to 4.
    for (size_t i = n * part / parts; i < n * (part + 1) / parts; ++i) {
        const Building& b = w_.buildings[i];
        Place(WorldObjectTemplates::Building(scene_, b.style, b.size, b.colorSeed), town_, b.position, b.yaw);
    }
    if (part != parts - 1) return;
    // The buildings never move: one draw per look in place of one per building.
    StaticMeshMerge::Merge(town_->gameObject().GetComponentsInChildren<MeshRenderer>(), *town_, "Town Walls");
    Transform* lamps = &Group("Lamps")->transform();
    for (const Pose& p : w_.lamps) Place(WorldObjectTemplates::Lamp(scene_), lamps, p.position, p.yaw);
    Transform* props = &Group("Props")->transform();
    for (const PropPlacement& p : w_.props) {
        GameObject* prop = Place(WorldObjectTemplates::Prop(scene_, p.kind, p.movable), props, p.pose.position, p.pose.yaw);
        // Hundreds of far props settling on uneven ground would keep the physics busy for seconds.
        if (Rigidbody* rb = p.extra ? prop->GetComponent<Rigidbody>() : nullptr) rb->Sleep();
    }
}

void GameSceneBuilder::Sites() {
    Transform* sites = &Group("Sites")->transform();
    for (const Pier& p : w_.piers) Place(WorldObjectTemplates::Pier(scene_, p.length, p.width), sites, p.start, p.yaw);
    for (const Pose& p : w_.helipads) Place(WorldObjectTemplates::Helipad(scene_), sites, p.position, p.yaw);
    for (const Ramp& r : w_.ramps) Place(WorldObjectTemplates::Ramp(scene_, r.length, r.width, r.height), sites, r.pose.position, r.pose.yaw);
    Transform* fences = &Group("Fences")->transform();
    for (const Fence& f : w_.fences) {
        Vector3 d = f.to - f.from;
        // The length is measured on the ground plane, so a height difference between the ends is
        // ignored: from (0, 0, 0) to (3, 1, 4) gives 5. The fence is placed at its from end, not
        // at its middle.
        Place(WorldObjectTemplates::Fence(scene_, Vector2{d.x, d.z}.magnitude()), fences, f.from, HeadingOf({d.x, d.z}) - 90);
    }
    Transform* bombs = &Group("Bombs")->transform();
    for (const Bomb& b : w_.bombs) Place(WeaponTemplates::Target(scene_, b.health), bombs, b.position, 0);
}

// Parked vehicles and trailers share one group, which the game core later sorts by component. The
// AI cars go in a group of their own and so stay out of the lists made from this one.
void GameSceneBuilder::Vehicles() {
    Transform* vehicles = &Group("Vehicles")->transform();
    for (const VehiclePlacement& v : w_.vehicles)
        Place(VehicleTemplates::Build(scene_, v.model), vehicles, v.pose.position, v.pose.yaw);
    CargoBuilder::Trailers(scene_, *vehicles);
    Traffic();
    Transform* starts = &Group("StartSpots")->transform();
    // These three names are looked up again in GameCore, which uses them as default start
    // positions and to choose the first entry of each vehicle list.
    Point(scene_, "LastCarStart", starts, w_.lastCarStart);
    Point(scene_, "LastBoatStart", starts, w_.lastBoatStart);
    Point(scene_, "LastHelicopterStart", starts, w_.lastHelicopterStart);
}

// Each course becomes a root at its entry pose. The entry marker and details board hang directly
// below the root, while the start, checkpoints and fireworks sit under a holder that starts
// switched off.
void GameSceneBuilder::Courses() {
    Transform* all = &Group("Challenges")->transform();
    // Captures nothing, so the challenges can keep a copy and make sparks from it long after this
    // builder is gone.
    const Template flash = [](Scene& s) {
        GameObject* fx = s.Create("CheckpointEffect");
        fx->AddComponent<ParticleSystem>()->ApplyPreset(ParticlePreset::Sparks);
        return fx;
    };
    // The details board beside the entry pad, near enough to show to a player on the pad (it
    // shows within 5 m): the course's name, times and rewards lettered on its face, and one gold
    // mark along its top per star earned.
    auto board = [this](GameObject& challenge, const Pose& entry) {
        GameObject* holder = scene_.Create("DetailsBoard", &challenge.transform());
        GameObject* panel = Point(scene_, "Details", &holder->transform(), entry);
        // The offset is turned by the entry pose, so the board keeps the same side of the pad
        // whichever way the pad faces. With no turn, an entry at (10, 0, 20) puts it at (13.5,
        // 2.2, 20).
        panel->transform().SetPosition(entry.position + entry.rotation() * Vector3{3.5f, 2.2f, 0});
        LowPoly::Part(*panel, "Panel", Shape::Box, {}, {3, 2, 0.15f}, Color::FromBytes(40, 50, 70));
        GameObject* face = scene_.Create("Face", &panel->transform());
        // The panel is 0.15 thick, so its surface lies 0.075 from the middle. Putting the face at
        // 0.08 leaves a 0.005 gap, which keeps the two surfaces from flickering through each
        // other.
        face->transform().SetLocalPosition({0, 0, 0.08f});
        face->transform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
        auto* details = holder->AddComponent<ChallengeDetails>();
        details->Details = panel;
        details->Face = face->AddComponent<MeshRenderer>(MeshFactory::Plane({2.9f, 1.9f}), LowPoly::Paint(Color::FromBytes(28, 36, 54)));
        // The marks stand at x -0.9, 0 and 0.9. At height 1.1 and 0.2 tall they span 1.0 to 1.2,
        // so they rest on the top edge of the 2 high panel.
        for (int k = 0; k < 3; ++k)
            details->ChallengeDone[k] = LowPoly::Part(*panel, fmt::format("Done{}", k), Shape::Box, {-0.9f + 0.9f * k, 1.1f, 0},
                                                   {0.5f, 0.2f, 0.1f}, LowPoly::Glow(Color::FromBytes(255, 200, 30)));
    };
    for (const Course& c : w_.courses) {
        GameObject* root = Point(scene_, fmt::format("Challenge{:02} {}", c.number, c.name), all, c.entry);
        Transform* rt = &root->transform();
        GameObject* entry = Point(scene_, "EnterChallengeObj", rt, c.entry);
        GameObject* marker = Place(WorldObjectTemplates::EntryMarker(scene_), rt, c.entry.position, c.entry.yaw);
        marker->name = "EnterChallengeHolder";
        // The icon anchor floats 30 above the entry on the map icon layer, which the main camera's
        // culling mask leaves out, so it does not show in the normal view.
        LowPoly::Marker(*root, "MapIconAnchor", {0, 30, 0})->layer = layers::kMapIcons;
        GameObject* holder = scene_.Create("ChallengeHolder", rt);
        Transform* ht = &holder->transform();
        GameObject* start = Place(WorldObjectTemplates::CheckpointMarker(scene_, false), ht, c.start.position, c.start.yaw);
        start->name = "StartPos";
        GameObject* points = scene_.Create("CheckPoints", ht);
        auto* challenge = root->AddComponent<Challenge>();
        challenge->CourseName = c.name;
        // The checkpoints are bare transforms in driving order; what the player sees are the
        // separate markers made below.
        for (size_t i = 0; i < c.checkpoints.size(); ++i)
            challenge->CheckPoints.push_back(&Point(scene_, fmt::format("CheckPoint{:02}", i), &points->transform(), c.checkpoints[i])->transform());
        // Makes a visible marker under the holder and returns its transform for the challenge to
        // keep.
        auto marker3 = [&](const char* name, const Pose& at, bool finish) {
            GameObject* m = Place(WorldObjectTemplates::CheckpointMarker(scene_, finish), ht, at.position, at.yaw);
            m->name = name;
            return &m->transform();
        };
        // The markers begin on the first, second and last checkpoints, so a course needs at least
        // two. With exactly two, the second and last markers stand on the same spot.
        challenge->FirstPos = marker3("FirstPos", c.checkpoints.front(), false);
        challenge->SecondPos = marker3("SecondPos", c.checkpoints[1], false);
        challenge->LastPos = marker3("LastPos", c.checkpoints.back(), true);
        GameObject* fireworks = Point(scene_, "Fireworks", ht, c.checkpoints.back());
        fireworks->AddComponent<ParticleSystem>()->ApplyPreset(ParticlePreset::Fireworks);
        fireworks->SetActive(false);
        // Switching off the holder hides the start, checkpoints and markers in one go. The entry
        // marker and board are outside it and stay visible. The fireworks have their own switch as
        // well, so turning the holder on does not set them off.
        holder->SetActive(false);

        challenge->WhichChallenge = c.number;
        challenge->EnterChallengeObj = &entry->transform();
        challenge->EnterChallengeHolder = marker;
        challenge->ChallengeHolder = holder;
        challenge->StartPos = &start->transform();
        challenge->Fireworks = fireworks;
        challenge->CheckpointEffectPref = flash;
        // Times and rewards are paired by index: Reward[k] belongs to ChallengeTime[k], with three
        // levels per course.
        for (int k = 0; k < 3; ++k) {
            challenge->ChallengeTime[k] = c.times[k];
            challenge->Reward[k] = c.rewards[k];
        }
        board(*root, c.entry);
    }
}

void GameSceneBuilder::Pickups() {
    Transform* coins = &Group("CoinGroups")->transform();
    for (const CoinGroup& g : w_.coinGroups) {
        GameObject* group = Point(scene_, g.onRoof ? "RoofCoinGroup" : "CoinGroup", coins, {g.center, 0});
        // The child names "Coins" and "CoinShow" are what GameCore searches for when it sets up
        // the distance switching, so they must match there.
        GameObject* real = scene_.Create("Coins", &group->transform());
        for (Vector3 c : g.coins) Place(WorldObjectTemplates::Coin(scene_), &real->transform(), c, 0);
        GameObject* show = scene_.Create("CoinShow", &group->transform());
        // The group is positioned before its children are placed, because moving it afterwards
        // would carry along the coins, whose positions are already in world space.
        show->transform().SetPosition(g.center);
        LowPoly::Part(*show, "Display", Shape::Cylinder, {0, 0.5f, 0}, {1.6f, 0.15f, 1.6f}, LowPoly::Paint(Color::FromBytes(255, 200, 30)), {90, 0, 0});
        // The single large disc starts hidden, so the real coins are what is active until the
        // distance switching takes over.
        show->SetActive(false);
    }
    Transform* boosts = &Group("Boosts")->transform();
    for (Vector3 b : w_.boosts) Place(WorldObjectTemplates::Boost(scene_), boosts, b, 0);
    Transform* cards = &Group("CardSets")->transform();
    for (const CardSet& s : w_.cardSets) {
        GameObject* set = scene_.Create("Cards " + VehicleCatalog::Get(s.vehicle).name, cards);
        for (Vector3 c : s.cards) Place(WorldObjectTemplates::Card(scene_), &set->transform(), c, 0);
    }
}

// Builds the shop shells with their repair triggers. The scheduler entries are left to
// EconomyBuilder, which expects these shops to exist.
void GameSceneBuilder::Shops() {
    Transform* shops = &Group("AutoShops")->transform();
    for (size_t i = 0; i < w_.repairShops.size(); ++i) {
        GameObject* shop = Point(scene_, fmt::format("AutoShop{}", i), shops, w_.repairShops[i].building);
        GameObject* pickUp = Point(scene_, "PickUpSpot", &shop->transform(), w_.repairShops[i].pickUp);
        LowPoly::Marker(*shop, "MapIconAnchor", {0, 30, 0})->layer = layers::kMapIcons;
        // The repair zone on the driveway: a vehicle driving in is repaired.
        auto* zone = pickUp->AddComponent<BoxCollider>();
        zone->SetSize(kRepairZone);
        // A box is centred on its own middle, so it is raised by half its height: a zone 4 high
        // centred at 2 reaches from the driveway up to 4.
        zone->SetCenter({0, kRepairZone.y / 2, 0});
        zone->SetTrigger(true);
        auto* autoShop = shop->AddComponent<AutoShop>();
        // The safe point and the pick-up position are deliberately one transform, so moving the
        // driveway spot moves both along with the trigger zone.
        autoShop->SafePoint = &pickUp->transform();
        autoShop->PickUpPos = &pickUp->transform();
    }
    // The showroom is a root object outside the "AutoShops" group, because GameCore treats every
    // child of that group as a repair shop.
    GameObject* room = Point(scene_, "VehicleShowroom", nullptr, w_.showroom.building);
    Point(scene_, "PreviewSpot", &room->transform(), w_.showroom.preview);
    Transform* safe = &Group("SafeSpots")->transform();
    for (size_t i = 0; i < w_.safeSpots.size(); ++i) Point(scene_, fmt::format("SafeSpot{}", i), safe, w_.safeSpots[i]);
}

void GameSceneBuilder::Routes() {
    Transform* routes = &Group("Routes")->transform();
    auto path = [&](const char* name, Transform* parent, const std::vector<Vector3>& points) {
        GameObject* p = scene_.Create(name, parent);
        for (size_t i = 0; i < points.size(); ++i) Point(scene_, fmt::format("Waypoint{:02}", i), &p->transform(), {points[i], 0});
    };
    for (const WaypointLoop& loop : w_.loops) {
        GameObject* l = scene_.Create(loop.name, routes);
        if (loop.use == RouteUse::Pedestrian) {
            path("Path", &l->transform(), loop.points);
        } else {
            // Road loops are split into two lanes, one per direction, while pedestrians walk the
            // loop's points as they are. Traffic() asks for its lane with the same arguments as
            // ForwardPath, so keep the two calls in step.
            path("ForwardPath", &l->transform(), RoadPlanner::Lane(loop, false, 2.5f));
            path("ReversePath", &l->transform(), RoadPlanner::Lane(loop, true, 2.5f));
        }
    }
    Transform* spawners = &Group("Spawners")->transform();
    for (const SpawnArea& a : w_.spawnAreas) {
        // Any kind other than traffic or police falls through to the NPC name. The area's loop is
        // an index into the layout's loops and must be in range.
        const char* name = a.kind == SpawnArea::Kind::Traffic ? "CarSpawner" : a.kind == SpawnArea::Kind::Police ? "PoliceSpawner" : "NPCSpawner";
        Point(scene_, fmt::format("{} {}", name, w_.loops[a.loop].name), spawners, {a.position, 0});
    }
}

// Uses the same slicing as Town, and the first part must run first because it makes the shared
// group. With 7 groups in 2 parts, the slices are 0 to 2 and 3 to 6.
void GameSceneBuilder::Scenery(int part, int parts) {
    if (part == 0) scenery_ = &Group("SceneryGroups")->transform();
    const size_t n = w_.scenery.size();
    for (size_t i = n * part / parts; i < n * (part + 1) / parts; ++i) {
        const SceneryGroup& g = w_.scenery[i];
        GameObject* group = scene_.Create(fmt::format("SceneryGroup{:02}", i), scenery_);
        // The centre is a 2D point whose y is the world's z. The group has to be moved before its
        // items are placed, or the move would shift them too.
        group->transform().SetPosition({g.center.x, 0, g.center.y});
        for (const SceneryItem& item : g.items) {
            GameObject* go = Place(WorldObjectTemplates::Scenery(scene_, item.kind), &group->transform(), item.position, item.yaw);
            go->transform().SetLocalScale(Vector3::one() * item.scale);
        }
    }
}

void GameSceneBuilder::Traffic() {
    // One AI car on each of the first traffic loops, driving its forward lane.
    Transform* traffic = &Group("Traffic")->transform();
    // The number of models also caps the number of cars, so adding an entry here puts another AI
    // car on the road if there is a loop for it.
    const VehicleModel models[] = {VehicleModel::Sedan, VehicleModel::Hatchback, VehicleModel::Van, VehicleModel::Pickup};
    int placed = 0;
    for (const WaypointLoop& loop : w_.loops) {
        if (loop.use != RouteUse::Traffic || placed == static_cast<int>(std::size(models))) continue;
        std::vector<Vector3> lane = RoadPlanner::Lane(loop, false, 2.5f);
        // A loop passed over here does not use up a model, so the next usable loop gets the car
        // instead.
        if (lane.size() < 3) continue;
        std::vector<Transform*> route;
        GameObject* path = scene_.Create(loop.name + " Lane", traffic);
        for (size_t i = 0; i < lane.size(); ++i)
            route.push_back(&Point(scene_, fmt::format("Waypoint{:02}", i), &path->transform(), {lane[i], 0})->transform());
        // Start each car at its own point of the lane so loops that share a road do not stack them.
        size_t at = (static_cast<size_t>(placed) * 7) % (lane.size() - 1);
        GameObject* car = VehicleTemplates::BuildShape(scene_, models[placed++]);
        // The start index is at most size - 2, so at + 1 is always a valid point. On lanes of 20
        // points, the four cars start at 0, 7, 14 and 21 % 19 = 2.
        Vector3 heading = lane[at + 1] - lane[at];
        // atan2 takes x before z because yaw is measured from the z axis: a lane running along +x
        // gives 90 degrees. The small lift keeps the car from starting inside the road.
        Place(car, traffic, lane[at] + Vector3{0, 0.3f, 0}, std::atan2(heading.x, heading.z) * Rad2Deg);
        AttachTrafficDriver(*car, route);
    }
}

void GameSceneBuilder::Characters() {
    GameObject* player = CharacterTemplates::Player(scene_);
    // Starts the player 5 cm up, so the body does not begin sunk into the ground.
    player->transform().SetPositionAndRotation(w_.playerStart.position + Vector3{0, 0.05f, 0}, w_.playerStart.rotation());
}

void GameSceneBuilder::SceneObjects() {
    scene_.Create("BulletPool")->tag = "BulletPool";
    scene_.Create("GrappleHook")->tag = "GrappleHook";

    GameObject* sun = scene_.Create("Sun");
    sun->transform().SetRotation(Quaternion::Euler(48, -35, 0));
    sun->AddComponent<Light>();
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    // Fog thickens evenly from 400 to 2600, so an object at 1500 is half hidden. Full fog is
    // reached before the camera's far plane at 3000, which keeps distant objects from visibly
    // popping out at the clipping edge.
    RenderSettings::fogStartDistance = 400;
    RenderSettings::fogEndDistance = 2600;

    GameObject* cam = scene_.Create("Main Camera");
    cam->tag = "MainCamera";
    Vector3 start = w_.playerStart.position;
    cam->transform().SetPosition(start + Vector3{-30, 22, -45});
    cam->transform().LookAt(start + Vector3{0, 2, 20});
    auto* camera = cam->AddComponent<Camera>();
    camera->farClipPlane = 3000;
    camera->cullingMask = ~(1u << layers::kMapIcons);
    // The player first: the game core finds it by tag when it is created.
    GameObject* playerObj = scene_.FindWithTag("Player");
    // With no player in the scene this stays null. GameCore then leaves its player links unset,
    // and Inhabitants does nothing.
    player_ = playerObj ? CharacterSetup::ConfigurePlayer(*playerObj) : nullptr;
    mainCamera_ = cam;
    parts_ = GameCore(camera, player_);
}

void GameSceneBuilder::Inhabitants() {
    // The camera rig, people and grapple setup all need the player by reference, so without one
    // the whole step is skipped, traffic included.
    if (!player_) return;
    TheCam* rig = CharacterSetup::ConfigureCameraRig(scene_, *player_, mainCamera_);
    parts_.manager->TheMainCam = rig;
    // The look stick belongs to the HUD, which exists only once GameCore has run, so the rig can
    // only be joined to it at this point.
    rig->TheRightJoystick = parts_.hud.lookStick;
    PeopleBuilder::Build(scene_, w_, *player_);
    TrafficBuilder::Build(scene_, w_);
    GrappleBuilder::Build(scene_, w_, *player_, parts_.hud.fullMap);
}

GameCoreParts GameSceneBuilder::GameCore(Camera* camera, Player* player) {
    // The hub, HUD and scheduler, with the scheduler's lists taken from the world's groups.
    Scene::ConstructionScope scope(scene_);
    GameCoreParts parts = SetUpGameCore(scene_, camera);
    if (parts.hud.canvas) AddHeliSimEntry(*parts.hud.canvas);
    SetUpCreative(scene_, *parts.gameController, CreativeCatalog::Entries(), &camera->transform());
    // Returns the direct children only, in a fresh list. A missing group gives an empty list, so
    // the loops over it simply do nothing.
    auto childrenOf = [this](const char* group) {
        std::vector<GameObject*> out;
        if (GameObject* g = scene_.Find(group, true))
            for (Transform* c : g->transform().children()) out.push_back(&c->gameObject());
        return out;
    };
    parts.envEffects->WaterEffects = parts.hud.waterEffects;
    if (player) {
        parts.manager->TheP = player;
        parts.envEffects->TheP = player;
        parts.optimisation->TheP = &player->gameObject();
    }
    parts.optimisation->TheShop = parts.shop;
    for (GameObject* shop : childrenOf("AutoShops")) parts.optimisation->Autos.push_back(shop);
    // The variant rule picks one of each: [0] for the oldest graphics, [1] otherwise.
    auto named = [this](const char* name) { return scene_.Find(name, true); };
    parts.manager->Water = {named("WaterLow"), named("WaterHigh")};
    parts.manager->Lava = {named("LavaLow"), named("LavaHigh")};
    auto* start = parts.gameController->AddComponent<StartVehicle>();
    // Gives null when the spot is missing; nearestFirst accepts that and leaves the list's order
    // alone.
    auto spot = [this](const char* name) {
        GameObject* go = scene_.Find(name, true);
        return go ? &go->transform() : nullptr;
    };
    start->DefaultCarPos = spot("LastCarStart");
    start->DefaultBoatPos = spot("LastBoatStart");
    start->DefaultChopperPos = spot("LastHelicopterStart");
    CargoBuilder::Jobs(scene_, CargoPlanner::Plan(w_), *parts.gameController);
    for (GameObject* v : childrenOf("Vehicles")) {
        // Trailers go only into their own list; the continue keeps them out of the general vehicle
        // list and the start lists.
        if (v->GetComponent<Trailer>()) {
            parts.optimisation->TheTrailers.push_back(v);
            continue;
        }
        parts.optimisation->Vehicles.push_back(v);
        // The shop's list is the car list the start car is remembered in.
        const bool heli = v->GetComponent<HelicopterController>(), floater = v->GetComponent<Floater>();
        // The order of these tests decides the list. A helicopter is taken first, even if it also
        // floats. A floater with the aeroplane controller counts as a boat, and a non-floater with
        // the pack car controller as a car. A vehicle that fits none of these stays only in the
        // optimiser's list.
        if (heli) start->Choppers.emplace_back(v);
        else if (floater && v->GetComponent<AeroplaneController>()) start->Boats.emplace_back(v);
        else if (!floater && v->GetComponent<PackCarController>()) parts.shop->TheVehicles.emplace_back(v);
    }
    // A fresh game keeps the layout: the vehicle the world parked on each start spot is entry 0.
    auto nearestFirst = [](std::vector<Ref<GameObject>>& list, const Transform* spot) {
        if (!spot || list.empty()) return;
        auto distance = [&](const Ref<GameObject>& v) { return Vector3::Distance(v->transform().position(), spot->position()); };
        // Swaps the nearest vehicle to the front instead of sorting, so only two entries move:
        // distances 40, 12, 5 become 5, 12, 40, while 40, 5, 12, 30 become 5, 40, 12, 30. On a tie
        // the earlier entry wins.
        std::iter_swap(list.begin(), std::min_element(list.begin(), list.end(), [&](const auto& a, const auto& b) {
            return distance(a) < distance(b);
        }));
    };
    nearestFirst(parts.shop->TheVehicles, start->DefaultCarPos.get());
    nearestFirst(start->Boats, start->DefaultBoatPos.get());
    nearestFirst(start->Choppers, start->DefaultChopperPos.get());
    // Runs after the lists are filled and reordered, so the economy setup receives them with entry
    // 0 already settled.
    EconomyBuilder::Build(scene_, parts, w_);
    for (GameObject* b : childrenOf("Boosts")) parts.optimisation->TheBoost.push_back(b);
    for (GameObject* c : childrenOf("Challenges"))
        if (auto* challenge = c->GetComponent<Challenge>()) parts.optimisation->TheChallenges.push_back(challenge);
    for (GameObject* g : childrenOf("SceneryGroups")) parts.envOptimisation->TheGroups.push_back(g);
    MapViewsBuilder::Build(scene_, w_, parts);
    // The terrain tiles come from the ground step and are passed on so that the ocean look can be
    // built with their renderers.
    Sea(parts, childrenOf("Terrain"));
    // The settings panel's demo button opens the scene of the test and demo vehicles.
    parts.app->sceneName = "demo";
    for (GameObject* g : childrenOf("CoinGroups")) {
        auto* d = g->AddComponent<DistanceOptimisation>();
        d->IsCoins = true;
        // Either child may be absent; the matching field is then null and the wiring below is
        // skipped for it.
        Transform* coins = g->transform().Find("Coins");
        Transform* show = g->transform().Find("CoinShow");
        d->TheCoins = coins ? &coins->gameObject() : nullptr;
        d->CoinShow = show ? &show->gameObject() : nullptr;
        // A coin of a group switched off by distance is not updated.
        if (coins)
            for (Coin* coin : coins->gameObject().GetComponentsInChildren<Coin>(true)) coin->CoinHolder = &coins->gameObject();
        if (show && !show->gameObject().GetComponent<Rotate>()) show->gameObject().AddComponent<Rotate>();
    }
    return parts;
}

void GameSceneBuilder::Sea(GameCoreParts& parts, const std::vector<GameObject*>& terrainTiles) {
    // The endless tiles follow the player and draw the sea in place of the ground's plane,
    // which keeps its water volume.
    GameObject* player = scene_.FindWithTag("Player");
    GameObject* plane = scene_.Find("WaterHigh", true);
    MeshRenderer* planeLook = plane ? plane->GetComponent<MeshRenderer>() : nullptr;
    if (player) {
        // Reuses the material of the ground's water plane so the endless sea looks the same, and
        // makes a new sea material only when that plane has none to offer.
        SeaBuilder::EndlessSea(scene_, *player, planeLook ? planeLook->sharedMaterial : Material::MakeSea(nullptr));
        // Only the renderer is switched off, since the object still carries the water volume.
        // Without a player there are no endless tiles, and the plane stays visible.
        if (planeLook) planeLook->SetEnabled(false);
    }
    std::vector<MeshRenderer*> lands;
    for (GameObject* tile : terrainTiles)
        if (auto* r = tile->GetComponent<MeshRenderer>()) lands.push_back(r);
    parts.settings->TheOcean = SeaBuilder::OceanLook(scene_, lands);
}

// Works from the layout alone and reads no scene objects, so changes made to the scene by other
// steps do not alter the navmesh.
std::shared_ptr<NavMesh> GameSceneBuilder::BuildNavMesh(const WorldOptions& options) const {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    GroundBuilder::NavGeometry(w_, vertices, indices);
    NavMeshBuildSettings settings;
    settings.cellSize = 0.5f;
    settings.cellHeight = 0.25f;
    // An empty folder option falls back to a navmesh folder inside the game's data folder.
    std::string folder = options.navCacheFolder.empty() ? Paths::DataFolder() + "/navmesh" : options.navCacheFolder;
    auto mesh = NavMeshCache::LoadOrBuild(vertices, indices, settings, folder);
    // A failed build is logged and returned as null rather than stopping the load; the final step
    // then leaves the navigation system as it is.
    if (!mesh) Debug::LogError("The world's navmesh could not be built");
    return mesh;
}

}  // namespace isles
