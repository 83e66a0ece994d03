#pragma once
// A physics test world with flat ground and motorbikes built by ConfigureMotorbike; the hub is
// written by the tests (its key feeder is switched off) unless a test drives the keys.
#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "support/TestWorld.h"
#include "vehicles/BikeController.h"
#include "vehicles/bike/BikeSetup.h"
#include "vehicles/bike/controlHub.h"
#include "vehicles/bike/keyboardControls.h"

namespace isles::testing {

class BikeScene {
public:
    explicit BikeScene(bool ground = true) : world(0.02f) {
        world.engine().AddSystem(std::make_unique<PhysicsWorld>());
        if (ground) {
            GameObject* g = world.scene().Create("Ground");
            g->transform().SetPosition({0, -0.5f, 0});
            g->AddComponent<BoxCollider>()->SetSize({600, 1, 600});
        }
    }

    BikeController* Bike(Vector3 at, MotorbikeSetup setup = {}) {
        GameObject* root = world.scene().Create("Bike");
        root->transform().SetPosition(at);
        auto* box = root->AddComponent<BoxCollider>();
        box->SetSize({0.3f, 0.4f, 1.4f});
        box->SetCenter({0, 0.25f, 0});
        root->AddComponent<Rigidbody>();
        BikeController* b = ConfigureMotorbike(*root, setup);
        hub = world.scene().Find("gameScenario")->GetComponent<controlHub>();
        world.scene().Find("gameScenario")->GetComponent<keyboardControls>()->SetEnabled(keys);
        return b;
    }

    TestWorld world;
    controlHub* hub = nullptr;
    /// Whether the key feeder writes the hub.
    bool keys = false;
};

}  // namespace isles::testing
