/*
 * Constructing one PlayerScene gives a test a running world with physics, animation and a player
 * ready to be driven. The constructor adds the systems first, then the floor, the player, the
 * controller object and the camera, and ends with one frame. Tests then set fields or inputs, step
 * the world and read the state back through the plain pointers, which stay usable only while the
 * scene and the object live. Preferences go to a memory store that lasts as long as the scene, so
 * no test sees another's saved values.
 */
#pragma once
// A small scene for the character tests: a floor, the GameController with its manager, the
// player built from the world's template with the character components, and the camera rig.
#include <memory>
#include <string>

#include "characters/CharacterSetup.h"
#include "characters/Model.h"
#include "characters/NPC.h"
#include "characters/Player.h"
#include "characters/TheCam.h"
#include "core/GameManager.h"
#include "common/Transition.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "progression/VehicleShop.h"
#include "support/TestWorld.h"
#include "vehicles/VehicleManagerOld.h"
#include "world/templates/CharacterTemplates.h"

namespace isles::testing {

// The store is a member, so it exists before the constructor body hands out its address, and it is
// destroyed only after the destructor body has withdrawn it.
class ScopedCharacterPrefs {
public:
    ScopedCharacterPrefs() { Prefs::SetStore(&store); }
    ~ScopedCharacterPrefs() { Prefs::SetStore(nullptr); }
    MemoryPrefsStore store;
};

class PlayerScene {
public:
    // A step is 0.02 s, so Frames(5) covers 0.1 s and Seconds(0.5f) covers 25 steps.
    explicit PlayerScene(bool withFloor = true) : world(1.f / 50.f) {
        Engine& e = world.engine();
        e.AddSystem(std::make_unique<PhysicsWorld>());
        e.AddSystem(std::make_unique<AnimationSystem>());
        Scene& s = world.scene();
        if (withFloor) {
            floor = s.Create("Floor");
            // The box is 1 m high and centred at -0.5, which puts the walking surface at y = 0.
            floor->transform().SetPosition({0, -0.5f, 0});
            floor->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
        }
        GameObject* root = CharacterTemplates::Player(s);
        player = CharacterSetup::ConfigurePlayer(*root);
        GameObject* gc = s.Create("GameController");
        gc->tag = "GameController";
        transition = gc->AddComponent<Transition>();
        shop = gc->AddComponent<VehicleShop>();
        manager = gc->AddComponent<GameManager>();
        cam = CharacterSetup::ConfigureCameraRig(s, *player);
        model = player->TheModelN.get();
        world.Frames(1);
    }

    Transform& root() { return player->transform(); }
    Animator& anim() { return *model->Anim; }

    /// A parked vehicle: body box, an enter trigger tagged "Car" around it, a manager.
    GameObject* Vehicle(const std::string& name, Vector3 at) {
        Scene& s = world.scene();
        GameObject* v = s.Create(name);
        v->transform().SetPosition(at);
        auto* rb = v->AddComponent<Rigidbody>();
        // A kinematic body stays where the test put it; neither gravity nor a push from the player
        // moves it.
        rb->isKinematic = true;
        v->AddComponent<BoxCollider>()->SetSize({2, 1.5f, 4});
        v->AddComponent<VehicleManagerOld>();
        GameObject* trigger = s.Create("EnterTrigger", &v->transform());
        trigger->tag = "Car";
        auto* box = trigger->AddComponent<BoxCollider>();
        // The trigger reaches 4 m to each side but the body only 1 m. A car at x = 2 therefore has
        // the origin inside its trigger while its solid box, from x = 1 to 3, leaves the player
        // free.
        box->SetSize({8, 4, 8});
        box->SetTrigger(true);
        return v;
    }

    // Declared before the world, the preferences are set up first and torn down last, so
    // components can still use them while the world is being destroyed.
    ScopedCharacterPrefs prefs;
    TestWorld world;
    GameObject* floor = nullptr;
    Player* player = nullptr;
    Model* model = nullptr;
    GameManager* manager = nullptr;
    Transition* transition = nullptr;
    VehicleShop* shop = nullptr;
    TheCam* cam = nullptr;
};

}  // namespace isles::testing
