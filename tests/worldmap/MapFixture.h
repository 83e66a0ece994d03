/*
 * Builds the whole scene in one constructor and then lets tests drive it by named handlers and
 * touches, each followed by a frame so the outcome can be read at once. The game core is set up
 * before the map rig and the pointer, because they take their slider, HUD parts and manager from
 * it. Preferences and screen size are static state that the fixture replaces, so only one should
 * be alive at a time.
 */
#pragma once
// The map parts on a small scene with the real game core: a still player on a flat ground
// slab, the map rig with both cameras, the player arrow and the marker, and the 3D pointer.
#include <memory>

#include "characters/Player.h"
#include "core/GameCoreSetup.h"
#include "core/GameManager.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"
#include "worldmap/LocationPointer.h"
#include "worldmap/MapCam.h"
#include "worldmap/MapTapSurface.h"

namespace isles::testing {

/// A player that stays where the test puts it.
class StillPlayer : public Player {
public:
    // Empty on purpose: none of the base class's per-frame work runs, so the position stays as
    // set.
    void ManualUpdate() override {}
};

class MapScene {
public:
    static constexpr float kGroundTop = 2;

    MapScene() {
        // Comes first so that whatever is built below finds the in-memory store. The fixed screen
        // size gives tap coordinates a known range.
        Prefs::SetStore(&prefs);
        Screen::SetSize(1280, 720);
        world.engine().AddSystem(std::make_unique<PhysicsWorld>());
        world.engine().AddSystem(std::make_unique<UiSystem>());
        Scene& s = world.scene();
        // Stays open until the constructor ends, so every object below is created and wired inside
        // it.
        Scene::ConstructionScope scope(s);
        GameObject* ground = s.Create("Ground");
        // The slab is 10 high and centred at 2 - 5 = -3, so it spans -8 to 2 and its top face is
        // at kGroundTop, where the player stands.
        ground->transform().SetPosition({0, kGroundTop - 5, 0});
        ground->AddComponent<BoxCollider>()->SetSize({4000, 10, 4000});
        GameObject* p = s.Create("Player");
        p->tag = "Player";
        p->transform().SetPosition({100, kGroundTop, -50});
        player = p->AddComponent<StillPlayer>();
        auto* cam = s.Create("Main Camera")->AddComponent<Camera>();
        cam->gameObject().tag = "MainCamera";
        parts = SetUpGameCore(s, cam);
        man = parts.manager;

        GameObject* rig = s.Create("MapCamera");
        map = rig->AddComponent<MapCam>();
        // Both cameras are children of the rig and pitched 90 degrees to look straight down.
        auto camera = [&](const char* name) {
            GameObject* go = s.Create(name, &rig->transform());
            go->transform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
            auto* c = go->AddComponent<Camera>();
            c->orthographic = true;
            c->orthographicSize = 800;
            c->farClipPlane = 6000;
            return c;
        };
        map->SmallMapCam = camera("SmallMapCam");
        map->FullMapCam = camera("FullMapCam");
        // The scene starts with the full map closed and only the small map's camera active.
        map->FullMapCam->gameObject().SetActive(false);
        map->Arrow = s.Create("PlayerArrow", &rig->transform());
        map->Arrow->transform().SetLocalScale({50, 50, 50});
        map->LocationPointer = s.Create("MapMarker", &rig->transform());
        map->LocationPointer->transform().SetLocalScale({40, 40, 40});
        map->RayCast = s.Create("MapProbe", &rig->transform());
        // Exists only once SetUpGameCore has run, as does the HUD's full map linked just below.
        // Manager, HUD and pointer must all refer to this same MapCam.
        map->ZoomSlider = man->MapScaleSlider;
        man->MapCamera = map;
        parts.hud.fullMap->MapCamera = map;

        GameObject* pointerObj = s.Create("LocationPointer");
        pointer = pointerObj->AddComponent<LocationPointer>();
        pointer->VisibleParts = s.Create("VisibleParts", &pointerObj->transform());
        pointer->TargetLocation = s.Create("Destination", &pointerObj->transform());
        pointer->TheMan = man;
        pointer->MapCamera = map;
        pointer->DistanceShow = parts.hud.pointerDistance;
    }
    // The body runs before the members are destroyed, so Prefs drops its pointer while the store
    // still exists.
    ~MapScene() { Prefs::SetStore(nullptr); }

    /// Opens or closes the full map as the HUD's map button does.
    void ToggleMap() {
        world.scene().handlers().Invoke("ToggleMap", {});
        world.Frames(1);
    }
    /// A finger down and up at screen pixels (origin bottom-left).
    void Tap(Vector2 at) {
        // The two phases get a frame each; set within one frame, the second would replace the
        // first before any code saw the finger go down.
        world.input().SetTouch(1, at, TouchPhase::Began);
        world.Frames(1);
        world.input().SetTouch(1, at, TouchPhase::Ended);
        world.Frames(1);
    }
    Vector3 PlayerAt() const { return player->transform().position(); }

    // Declared before the world, so it is destroyed after it and outlives the scene's objects.
    MemoryPrefsStore prefs;
    TestWorld world;
    GameCoreParts parts;
    // Plain pointers into objects owned by the scene, valid only while the world lives.
    GameManager* man = nullptr;
    StillPlayer* player = nullptr;
    MapCam* map = nullptr;
    LocationPointer* pointer = nullptr;
};

}  // namespace isles::testing
