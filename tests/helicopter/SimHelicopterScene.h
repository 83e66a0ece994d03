/*
 * Builds a physics world holding one ground box and one configured helicopter, and gives tests
 * direct access to both. The constructor adds the physics system first, then the ground, then the
 * body, and passes the optional parts to ConfigureSimulatedHelicopter, whose returned handles stay
 * in heli. Running overwrites engine, control and lift state through those handles, so a test can
 * begin in steady flight without waiting for a spool-up.
 */
#pragma once
/// A simulated helicopter on a box body over flat ground (layer 3) with one fixed step a frame.
#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "helicopter/sim/EngineController.h"
#include "helicopter/sim/FlightControlsPhysicsController.h"
#include "helicopter/sim/FlightControlsPositionController.h"
#include "helicopter/sim/FuelController.h"
#include "helicopter/sim/RigidBodyController.h"
#include "helicopter/sim/SimulatedHelicopter.h"
#include "support/TestWorld.h"

namespace isles::testing {

inline constexpr int kGroundLayer = 3;

struct SimHeliScene {
    /// `hubHeight` m above the body origin; no hub marker when negative.
    explicit SimHeliScene(Vector3 at = {0, 200, 0}, float hubHeight = 2.5f, int tanks = 0) : world(0.02f) {
        world.engine().AddSystem(std::make_unique<PhysicsWorld>());
        GameObject* ground = world.scene().Create("Ground");
        ground->layer = kGroundLayer;
        // The box is 10 m high and centred at -5, so its top face lies at y = 0.
        ground->transform().SetPosition({0, -5, 0});
        ground->AddComponent<BoxCollider>()->SetSize({4000, 10, 4000});
        root = world.scene().Create("Heli");
        root->layer = 11;
        root->transform().SetPosition(at);
        auto* box = root->AddComponent<BoxCollider>();
        box->SetSize({2, 2, 6});
        // A box 2 m high centred 1 m up has its underside at the body origin, so a helicopter
        // placed at y = 0 just touches the ground.
        box->SetCenter({0, 1, 0});
        rotorwing::SimulatedHelicopterParts parts;
        if (hubHeight >= 0) {
            GameObject* hub = world.scene().Create("Hub", &root->transform());
            hub->transform().SetLocalPosition({0, hubHeight, 0});
            parts.mainRotor = &hub->transform();
        }
        for (int i = 0; i < tanks; ++i) parts.fuelTanks.push_back(nullptr);
        parts.terrainLayers = 1u << kGroundLayer;
        heli = rotorwing::ConfigureSimulatedHelicopter(*root, parts);
        body = root->GetComponent<Rigidbody>();
    }
    /// Engine at full speed and the lift settled at the collective's value.
    void Running(float collective) {
        // The frame comes before the writes, so nothing computed in that first step can replace
        // them.
        world.Frames(1);
        heli.engine->actualEngineSpeed = heli.engine->calculatedEngineSpeed = 100;
        heli.controls->CollectiveFloat = heli.controls->collectivePosition = collective;
        auto& p = *heli.physics;
        // Maps the collective's range of -1 to 1 onto the lift limits: -1 gives minimumLift, 0 the
        // midpoint and 1 maximumLift. Setting both actual and desired lift leaves no gap to close.
        p.actualLift = p.desiredLift = p.minimumLift + (p.maximumLift - p.minimumLift) * (collective + 1) * 0.5f;
    }

    // Owns the scene objects that root and body point into, so those pointers are good only as
    // long as this member lives.
    TestWorld world;
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    rotorwing::SimulatedHelicopter heli;
};

}  // namespace isles::testing
