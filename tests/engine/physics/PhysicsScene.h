/*
 * Sets up a small world for physics tests: the constructor adds a PhysicsWorld to a TestWorld's
 * engine, and the builders then create scene objects with colliders and bodies. Tests change those
 * objects between calls to Frames or Seconds, which advance the world. The builders return raw
 * pointers that callers use but do not delete.
 */
#pragma once
/// A test engine with a physics world and builders for the usual test objects.
#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "support/TestWorld.h"

namespace isles::testing {

class PhysicsScene {
public:
    explicit PhysicsScene(float frameTime = 0.02f) : world_(frameTime) {
        physics_ = world_.engine().AddSystem(std::make_unique<PhysicsWorld>());
    }
    TestWorld& world() { return world_; }
    Scene& scene() { return world_.scene(); }
    PhysicsWorld& physics() { return *physics_; }
    void Frames(int n) { world_.Frames(n); }
    void Seconds(float s) { world_.Seconds(s); }

    /// A static box whose top face is at y = 0.
    BoxCollider* Ground(Vector3 size = {100, 1, 100}) {
        GameObject* g = scene().Create("Ground");
        // The box is centred on its object, so a height of 1 puts the centre at -0.5 and the top
        // at 0.
        g->transform().SetPosition({0, -size.y * 0.5f, 0});
        auto* box = g->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }

    /// A dynamic unit box (or sphere) body.
    Rigidbody* Body(const char* name, Vector3 position, float mass = 1, bool sphere = false) {
        GameObject* g = scene().Create(name);
        g->transform().SetPosition(position);
        if (sphere)
            g->AddComponent<SphereCollider>();
        else
            g->AddComponent<BoxCollider>();
        auto* rb = g->AddComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }

    /// A flat-ish terrain with gentle bumps, origin at (-size/2, 0, -size/2).
    TerrainCollider* Terrain(int resolution, float size, float height) {
        auto data = std::make_shared<TerrainData>();
        data->resolution = resolution;
        data->size = {size, height, size};
        data->heights.resize(size_t(resolution) * resolution);
        // Samples are stored row by row along x, one row for each z, and stay between 0.25 and
        // 0.75.
        for (int z = 0; z < resolution; ++z)
            for (int x = 0; x < resolution; ++x)
                data->heights[size_t(z) * resolution + x] = 0.5f + 0.25f * std::sin(x * 0.3f) * std::cos(z * 0.2f);
        GameObject* g = scene().Create("Terrain");
        // Centres the terrain on the origin; with size 32, world x = 2.3 is terrain x = 18.3.
        g->transform().SetPosition({-size * 0.5f, 0, -size * 0.5f});
        auto* t = g->AddComponent<TerrainCollider>();
        t->SetTerrainData(data);
        return t;
    }

private:
    TestWorld world_;
    // Points into the engine held by world_, which took ownership, so it is valid as long as
    // world_ is.
    PhysicsWorld* physics_;
};

}  // namespace isles::testing
