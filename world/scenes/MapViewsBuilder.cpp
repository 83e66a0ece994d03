/*
 * Builds the map side of the game scene and wires it to the manager, the HUD and the scheduler.
 * Build puts the picture meshes on the map layer, then hangs two downward-looking orthographic
 * cameras, the player arrow and the marker on one rig, whose MapCam receives references to them.
 * The icons follow: OwnerIcons serves vehicles, challenges and shops, PlaceIcons the fixed spots,
 * and both go through AddIcon and MapShape. The scheduler, manager and game controller are
 * dereferenced directly, so they must exist before Build runs.
 */
#include "world/scenes/MapViewsBuilder.h"

#include <algorithm>

#include "aeroplane/AeroplaneController.h"
#include "common/MapIcon.h"
#include "core/GameCoreSetup.h"
#include "core/GameManager.h"
#include "core/Optimisation.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "helicopter/HelicopterController.h"
#include "progression/Challenge.h"
#include "vehicles/AutoShop.h"
#include "vehicles/Shipment.h"
#include "vehicles/Trailer.h"
#include "vehicles/VehicleManagerOld.h"
#include "water/Floater.h"
#include "world/scenes/MapIconShapes.h"
#include "world/scenes/MapPicture.h"
#include "world/templates/Layers.h"
#include "world/templates/LowPoly.h"
#include "worldmap/LocationPointer.h"
#include "worldmap/MapCam.h"
#include "worldmap/MapDisc.h"
#include "worldmap/MapTapSurface.h"

namespace isles {
namespace {

// A mask with a single layer bit: the map cameras draw nothing outside kMapIcons. A mesh meant for
// the map must have its own object on that layer, because setting the layer on a parent here does
// not set it on children.
constexpr uint32_t kMapLayers = 1u << layers::kMapIcons;
/// Screens narrower than this aspect crop the full map's sides at the default zoom.
constexpr float kFramedAspect = 4.f / 3.f;

// Turns a unit-sized mesh into a scene object whose scale is its size in metres, so 80 makes an
// icon about 80 m across. The mesh may be shared between objects, which is why the size goes into
// the transform and not into the vertices.
GameObject* MapShape(Scene& s, const char* name, std::shared_ptr<Mesh> mesh, Transform* parent, float size) {
    GameObject* go = s.Create(name, parent);
    go->layer = layers::kMapIcons;
    auto* r = go->AddComponent<MeshRenderer>(std::move(mesh), MapIconShapes::Paint());
    r->castShadows = false;
    go->transform().SetLocalScale(Vector3::one() * size);
    return go;
}

// The 90 degree pitch turns the view straight down. `size` is half the height of the view on the
// ground, so 400 shows 800 m from top to bottom, and the rig must keep the picture between 1 m and
// 6000 m below the camera.
Camera* MapCamera(Scene& s, const char* name, Transform* parent, float size) {
    GameObject* go = s.Create(name, parent);
    go->transform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = size;
    cam->nearClipPlane = 1;
    cam->farClipPlane = 6000;
    cam->cullingMask = kMapLayers;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = MapPicture::kDeepSea;
    cam->renderShadows = false;
    return cam;
}

MapIconKind KindOf(VehicleKind kind) {
    switch (kind) {
        case VehicleKind::Trailer: return MapIconKind::Trailer;
        case VehicleKind::Boat:
        case VehicleKind::HullBoat: return MapIconKind::Boat;
        case VehicleKind::Seaplane:
        case VehicleKind::Aeroplane:
        case VehicleKind::Helicopter:
        case VehicleKind::SimHelicopter: return MapIconKind::Aircraft;
        case VehicleKind::Car:
        case VehicleKind::Motorbike: return MapIconKind::Car;
    }
    // Reached only by a value outside the listed cases. The switch has no default label, so a
    // compiler can still warn when a new vehicle kind is left out.
    return MapIconKind::Car;
}

// A vehicle the layout does not list, told by what drives it.
MapIconKind KindOf(const GameObject& v) {
    // The first match decides, so the order of these tests matters when a vehicle carries more
    // than one of the components. With none of them it counts as a car.
    if (v.GetComponent<Trailer>()) return MapIconKind::Trailer;
    if (v.GetComponent<HelicopterController>()) return MapIconKind::Aircraft;
    if (v.GetComponent<Floater>()) return MapIconKind::Boat;
    return v.GetComponent<AeroplaneController>() ? MapIconKind::Aircraft : MapIconKind::Car;
}

// The icon hovers over `owner`: the anchor the template left, or a new one 30 m up.
MapIcon* AddIcon(Scene& s, GameObject& owner, MapIconKind kind) {
    Transform* anchor = owner.transform().Find("MapIconAnchor");
    GameObject* host = anchor ? &anchor->gameObject() : s.Create("MapIconAnchor", &owner.transform());
    // An anchor that was already there keeps its own height; only a new one is raised.
    if (!anchor) host->transform().SetLocalPosition({0, 30, 0});
    host->layer = layers::kMapIcons;
    auto* icon = host->AddComponent<MapIcon>();
    icon->TheP = &owner;
    // Reads the anchor's height back, so this has to come after the anchor is placed: a new anchor
    // gives (0, 30, 0), a template's anchor gives its own y.
    icon->ArrowPos = {0, host->transform().localPosition().y, 0};
    GameObject* shape = MapShape(s, "MapIconShape", MapIconShapes::Icon(kind), &host->transform(), MapViewsBuilder::kIconSize);
    shape->transform().SetLocalPosition({});
    icon->Arrow = shape;
    return icon;
}

// The scheduler's vehicle list is the layout's vehicles in order.
void OwnerIcons(Scene& s, const WorldLayout& w, GameCoreParts& parts) {
    Optimisation& opt = *parts.optimisation;
    // The index ties the two lists together, so an empty entry is skipped without shifting the
    // ones behind it. With 12 vehicles in the layout, entries 0 to 11 take their kind from the
    // catalog, and entry 12 onward is judged by its components.
    for (size_t i = 0; i < opt.Vehicles.size(); ++i) {
        GameObject* v = opt.Vehicles[i].get();
        if (!v) continue;
        const MapIconKind kind = i < w.vehicles.size() ? KindOf(VehicleCatalog::Get(w.vehicles[i].model).kind) : KindOf(*v);
        MapIcon* icon = AddIcon(s, *v, kind);
        // The owner gets the icon back through its own TheIcon field; an object with both
        // components has both fields pointing at the same icon.
        if (auto* vm = v->GetComponent<VehicleManagerOld>()) vm->TheIcon = icon;
        if (auto* t = v->GetComponent<Trailer>()) t->TheIcon = icon;
    }
    for (const Ref<Challenge>& ref : opt.TheChallenges)
        if (Challenge* c = ref.get()) c->TheIcon = AddIcon(s, c->gameObject(), MapIconKind::Challenge);
    // Shops stand still: their icons ride on the special-icon pass.
    for (AutoShop* shop : s.FindObjectsOfType<AutoShop>(true)) {
        MapIcon* icon = AddIcon(s, shop->gameObject(), MapIconKind::RepairShop);
        shop->TheIcon = icon;
        // Vehicle and challenge icons are not added to this list here; shops and the fixed places
        // are.
        opt.TheIcons.emplace_back(icon);
    }
}

// Gives each fixed place a new object of its own under MapPlaces. Such a spot has no anchor yet,
// so AddIcon creates one and the icon hangs 30 m above the given position.
void PlaceIcons(Scene& s, const WorldLayout& w, GameCoreParts& parts) {
    Transform* places = &s.Create("MapPlaces")->transform();
    auto place = [&](const char* name, Vector3 at, MapIconKind kind) {
        GameObject* spot = s.Create(name, places);
        spot->transform().SetPosition(at);
        parts.optimisation->TheIcons.emplace_back(AddIcon(s, *spot, kind));
    };
    place("Showroom", w.showroom.building.position, MapIconKind::Showroom);
    for (const Pose& p : w.helipads) place("Helipad", p.position, MapIconKind::Helipad);
    // The runway rectangle is flat, so its y is the world's z and the height comes from
    // runwayHeight. A width of zero means the layout has no runway.
    if (w.runway.size().x > 0) place("Runway", {w.runway.center().x, w.runwayHeight, w.runway.center().y}, MapIconKind::Runway);
    // The cargo jobs' pick-up and delivery points.
    if (Shipment* ship = parts.gameController->GetComponent<Shipment>()) {
        // Empty references are passed over. The position is read once, so an icon does not follow
        // a point that is moved later.
        auto all = [&](const std::vector<Ref<Transform>>& points, const char* name, MapIconKind kind) {
            for (const Ref<Transform>& p : points)
                if (p) place(name, p->position(), kind);
        };
        all(ship->LumberLocations, "LumberYard", MapIconKind::LumberYard);
        all(ship->PetrolFactoryLocs, "PetrolFactory", MapIconKind::Factory);
        all(ship->CoffeeFactoryLocs, "CoffeeFactory", MapIconKind::CoffeeFactory);
        all(ship->CoffeeTargetLocs, "CoffeeShop", MapIconKind::CoffeeShop);
    }
}

// The component sits on the root and the visible parts on a child, so the arrow can be hidden
// without deactivating the object that runs the pointer. The beacon is created outside that root
// and therefore does not move with it.
void Pointer(Scene& s, GameCoreParts& parts, MapCam& mapCam) {
    GameObject* root = s.Create("LocationPointer");
    auto* pointer = root->AddComponent<LocationPointer>();
    GameObject* body = s.Create("VisibleParts", &root->transform());
    const auto paint = LowPoly::Glow(Color::FromBytes(255, 170, 20));
    // Pointing along +z, which LookAt turns toward the destination.
    LowPoly::Part(*body, "Shaft", Shape::Box, {0, 0, -0.6f}, {0.7f, 0.35f, 3.0f}, paint);
    // The quarter turn about x swings the cone's y axis onto +z, in line with the shaft.
    LowPoly::Part(*body, "Head", Shape::Cone, {0, 0, 0.6f}, {1.8f, 1.6f, 1.8f}, paint, {90, 0, 0});
    GameObject* beacon = s.Create("Destination");
    LowPoly::Part(*beacon, "Beam", Shape::Cylinder, {0, 40, 0}, {3, 80, 3}, LowPoly::Ghost(Color::FromBytes(255, 170, 20, 110)));
    beacon->SetActive(false);
    body->SetActive(false);
    pointer->TargetLocation = beacon;
    pointer->TheMan = parts.manager;
    pointer->VisibleParts = body;
    pointer->MapCamera = &mapCam;
    pointer->DistanceShow = parts.hud.pointerDistance;
}

}  // namespace

MapCam* MapViewsBuilder::Build(Scene& s, const WorldLayout& w, GameCoreParts& parts) {
    GameObject* picture = s.Create("MapPicture");
    picture->layer = layers::kMapIcons;
    // The loop takes the meshes over from the temporary vector. The name is read before the mesh
    // is moved into its renderer; after the move the pointer is empty.
    for (std::shared_ptr<Mesh>& mesh : MapPicture::Build(w)) {
        GameObject* part = s.Create(mesh->name, &picture->transform());
        part->layer = layers::kMapIcons;
        part->AddComponent<MeshRenderer>(std::move(mesh), MapIconShapes::Paint())->castShadows = false;
    }

    // The player's components come later: the map parts find it when they start.
    GameObject* player = s.FindWithTag("Player");
    GameObject* rig = s.Create("MapCamera");
    auto* mapCam = rig->AddComponent<MapCam>();
    mapCam->TheMan = parts.manager;
    Camera* small = MapCamera(s, "SmallMapCam", &rig->transform(), kMiniMapSize);
    small->depth = -5;
    // The texture is square: 800 m over 256 pixels is about 3.1 m per pixel, so an 80 m icon
    // covers roughly 26 pixels.
    small->targetTexture = std::make_shared<RenderTexture>(kMiniMapPixels, kMiniMapPixels);
    const Rect bounds = MapPicture::IslandBounds(w);
    // 0.55 instead of 0.5 leaves a margin of 5% of the bounds on each side. The larger of the two
    // needs wins: bounds of 4000 by 2000 m give halves of 2200 and 1100, and 2200 / (4/3) = 1650
    // exceeds 1100, so the size is 1650.
    const Vector2 half = bounds.size() * 0.55f;
    Camera* full = MapCamera(s, "FullMapCam", &rig->transform(), std::max(half.y, half.x / kFramedAspect));
    full->depth = 10;
    full->gameObject().SetActive(false);
    mapCam->SmallMapCam = small;
    mapCam->FullMapCam = full;
    if (player) rig->transform().SetPosition(player->transform().position() + mapCam->Offset);
    // The arrow comes out at 88 m and the marker below at 64 m, against 80 m for an ordinary icon.
    mapCam->Arrow = MapShape(s, "PlayerArrow", MapIconShapes::PlayerArrow(), &rig->transform(), kIconSize * 1.1f);
    GameObject* marker = MapShape(s, "MapMarker", MapIconShapes::MarkerPin(), &rig->transform(), kIconSize * 0.8f);
    marker->SetActive(false);
    mapCam->LocationPointer = marker;
    mapCam->RayCast = s.Create("MapProbe", &rig->transform());
    // The ground probe ignores the map's own layer and the characters and vehicles on the ground.
    mapCam->GroundMask = (1u << layers::kDefault) | (1u << layers::kGround);
    // Copied from the manager at this moment, so the manager's slider must be assigned before
    // Build is called.
    mapCam->ZoomSlider = parts.manager->MapScaleSlider;
    mapCam->Shipment = parts.gameController->GetComponent<Shipment>();
    parts.manager->MapCamera = mapCam;
    parts.manager->TheMapCam = full;
    // The HUD image shares the very texture the small camera renders into. Both HUD widgets are
    // optional and skipped when absent.
    if (parts.hud.miniMap) parts.hud.miniMap->texture = small->targetTexture;
    if (parts.hud.fullMap) parts.hud.fullMap->MapCamera = mapCam;

    OwnerIcons(s, w, parts);
    PlaceIcons(s, w, parts);
    Pointer(s, parts, *mapCam);
    return mapCam;
}

}  // namespace isles
