#pragma once
// A small driving scene for the vehicle tests: flat ground, the player, the GameController with
// its manager (which drives the vehicle managers), an in-memory prefs store, and builders for
// cars, aircraft and pickups shaped like the world's templates.
#include <memory>
#include <string>

#include "characters/Player.h"
#include "core/GameManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "support/TestWorld.h"
#include "vehicles/VehicleManagerOld.h"
#include "vehicles/VehicleSetup.h"

namespace isles::testing {

class ScopedVehiclePrefs {
public:
    ScopedVehiclePrefs() { Prefs::SetStore(&store); }
    ~ScopedVehiclePrefs() { Prefs::SetStore(nullptr); }
    MemoryPrefsStore store;
};

/// The player with its own controller step left out: tests set H and V as a seated player would.
class StillPlayer : public Player {
public:
    void ManualUpdate() override {}
};

class VehicleScene {
public:
    explicit VehicleScene(float frameTime = 0.02f, Vector3 ground = {400, 1, 400}) : world(frameTime) {
        physics = world.engine().AddSystem(std::make_unique<PhysicsWorld>());
        GameObject* g = scene().Create("Ground");
        g->transform().SetPosition({0, -ground.y * 0.5f, 0});
        groundBox = g->AddComponent<BoxCollider>();
        groundBox->SetSize(ground);
        GameObject* p = scene().Create("Player");
        p->tag = "Player";
        p->transform().SetPosition({0, 0, -300});
        player = p->AddComponent<StillPlayer>();
        GameObject* gc = scene().Create("GameController");
        gc->tag = "GameController";
        manager = gc->AddComponent<GameManager>();
    }
    Scene& scene() { return world.scene(); }
    InputState& input() { return world.input(); }

    /// A vehicle root laid out like the world's templates: body, solid box, entry trigger, seat
    /// markers, wheels "WheelFL".. (or the landing gear for planes).
    GameObject* Body(const std::string& name, Vector3 at, float mass, Vector3 size = {1.8f, 1.2f, 4.4f}, float clearance = 0.25f) {
        GameObject* root = scene().Create(name);
        root->tag = "Car";
        root->transform().SetPosition(at);
        auto* rb = root->AddComponent<Rigidbody>();
        rb->mass = mass;
        rb->angularDrag = 0.5f;
        auto* solid = root->AddComponent<BoxCollider>();
        solid->SetSize(size);
        solid->SetCenter({0, clearance + size.y * 0.5f, 0});
        auto* trigger = root->AddComponent<BoxCollider>();
        trigger->SetSize(size + Vector3{3, 1.5f, 3});
        trigger->SetCenter({0, clearance + size.y * 0.5f, 0});
        trigger->SetTrigger(true);
        for (const char* marker : {"DriverSeat", "DriverExit", "PassengerSeat", "PassengerExit"})
            scene().Create(marker, &root->transform());
        GameObject* front = scene().Create("RayFront", &root->transform());
        front->transform().SetLocalPosition({0, clearance + size.y * 0.4f, size.z * 0.5f + 0.2f});
        return root;
    }
    /// A wheel's shape only: the vehicle's setup tunes it.
    WheelCollider* AddWheel(GameObject& root, const char* name, Vector3 local, float radius) {
        GameObject* w = scene().Create(name, &root.transform());
        w->transform().SetLocalPosition(local);
        scene().Create("Tyre", &w->transform());
        auto* wc = w->AddComponent<WheelCollider>();
        wc->radius = radius;
        return wc;
    }
    /// A 1500 kg sedan-sized car with four wheels, not yet configured.
    GameObject* CarBody(const std::string& name, Vector3 at, float mass = 1500) {
        GameObject* root = Body(name, at, mass);
        const float r = 0.34f, x = 0.78f, z = 1.4f;
        AddWheel(*root, "WheelFL", {-x, r, z}, r);
        AddWheel(*root, "WheelFR", {x, r, z}, r);
        AddWheel(*root, "WheelRL", {-x, r, -z}, r);
        AddWheel(*root, "WheelRR", {x, r, -z}, r);
        return root;
    }
    VehicleManagerOld& Car(const std::string& name, Vector3 at, const CarSpec& spec = {}) {
        return ConfigureRoadCar(*CarBody(name, at, 1500), spec);
    }
    /// A 1100 kg light aeroplane on a nose wheel and two main wheels.
    VehicleManagerOld& Plane(const std::string& name, Vector3 at, const PlaneSpec& spec = {}) {
        GameObject* root = Body(name, at, 1100, {1.6f, 1.7f, 7.5f}, 0.7f);
        AddWheel(*root, "WheelNose", {0, 0.3f, 2.6f}, 0.3f);
        AddWheel(*root, "WheelL", {-1.0f, 0.35f, -0.2f}, 0.35f);
        AddWheel(*root, "WheelR", {1.0f, 0.35f, -0.2f}, 0.35f);
        return ConfigureAeroplane(*root, spec);
    }
    /// Seats the player as the boarding rule does (fields only).
    void Seat(VehicleManagerOld& v) {
        v.TheP = player;
        player->InVehicle = true;
        player->TheVehicle = &v.gameObject();
    }
    void Leave(VehicleManagerOld& v) {
        v.TheP = nullptr;
        player->InVehicle = false;
        player->TheVehicle = nullptr;
    }
    float ForwardSpeed(const VehicleManagerOld& v) const {
        return Vector3::Dot(v.rbdy->velocity, v.transform().forward());
    }

    ScopedVehiclePrefs prefs;
    TestWorld world;
    PhysicsWorld* physics = nullptr;
    BoxCollider* groundBox = nullptr;
    Player* player = nullptr;
    GameManager* manager = nullptr;
};

}  // namespace isles::testing
