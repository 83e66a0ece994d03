#pragma once
// A physics test world with a player and helpers to build floating bodies and seat the player.
#include <memory>

#include "characters/Player.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestWorld.h"
#include "vehicles/VehicleManagerOld.h"
#include "water/Floater.h"

namespace isles::testing {

class WaterScene {
public:
    // One fixed step of 0.02 s per frame.
    WaterScene() : world(0.02f) {
        world.engine().AddSystem(std::make_unique<PhysicsWorld>());
        GameObject* p = world.scene().Create("Player");
        p->tag = "Player";
        player = p->AddComponent<Player>();
    }

    /// A 1 m box body of the given mass at a position.
    Rigidbody* Body(const char* name, Vector3 at, float mass = 100) {
        GameObject* go = world.scene().Create(name);
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }

    /// A boat: body, vehicle manager and floater (no bounce damping unless asked).
    Floater* Boat(Vector3 at, float floatHeight = 2, float bounceDamp = 0) {
        Rigidbody* rb = Body("Boat", at);
        rb->gameObject().AddComponent<VehicleManagerOld>();
        auto* f = rb->gameObject().AddComponent<Floater>();
        f->floatHeight = floatHeight;
        f->bounceDamp = bounceDamp;
        return f;
    }

    /// Seats the player in a vehicle.
    void Seat(GameObject& vehicle) {
        player->InVehicle = true;
        player->TheVehicle = &vehicle;
        vehicle.GetComponent<VehicleManagerOld>()->TheP = player;
    }

    TestWorld world;
    Player* player = nullptr;
};

}  // namespace isles::testing
