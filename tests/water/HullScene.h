#pragma once
// A physics world with a sea and helpers to build hull-simulated boats from a mesh.
#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestWorld.h"
#include "water/BoatPhysics.h"
#include "water/WaterController.h"

namespace isles::testing {

class HullScene {
public:
    // One fixed step of 0.02 s per frame.
    HullScene() : world(0.02f) {
        world.engine().AddSystem(std::make_unique<PhysicsWorld>());
        water = world.scene().Create("Sea")->AddComponent<WaterController>();
    }

    /// A closed box centred on the origin, each face a grid of cells x cells squares, facing
    /// out. The forces act at triangle centres, so a finer grid follows the pressure better.
    static std::shared_ptr<Mesh> GridBox(Vector3 size, int cells) {
        auto m = std::make_shared<Mesh>();
        const Vector3 h = size * 0.5f;
        for (int axis = 0; axis < 3; ++axis)
            for (int sign = -1; sign <= 1; sign += 2) {
                Vector3 n{}, u{}, v{};
                n[axis] = static_cast<float>(sign);
                u[(axis + 1) % 3] = 1;
                v[(axis + 2) % 3] = 1;
                auto at = [&](int i, int j) {
                    return Vector3::Scale(n, h) + Vector3::Scale(u, h) * (2.f * i / cells - 1) + Vector3::Scale(v, h) * (2.f * j / cells - 1);
                };
                for (int i = 0; i < cells; ++i)
                    for (int j = 0; j < cells; ++j) {
                        Vector3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
                        if (Vector3::Dot(Vector3::Cross(b - a, c - a), n) < 0) std::swap(b, d);
                        for (Vector3 p : {a, b, c, a, c, d}) {
                            m->triangles.push_back(static_cast<uint32_t>(m->vertices.size()));
                            m->vertices.push_back(p);
                        }
                    }
            }
        return m;
    }

    /// A boat whose hull is a closed box of the given size, centred on its origin.
    Hullsim::BoatPhysics* BoxBoat(Vector3 size, float mass, Vector3 at, Quaternion rotation = Quaternion::identity()) {
        GameObject* go = world.scene().Create("Box Boat");
        go->transform().SetPositionAndRotation(at, rotation);
        go->AddComponent<MeshRenderer>(GridBox(size, 8), nullptr);
        go->AddComponent<BoxCollider>()->SetSize(size);
        auto* body = go->AddComponent<Rigidbody>();
        body->mass = mass;
        body->drag = 0;
        body->angularDrag = 0;
        auto* boat = go->AddComponent<Hullsim::BoatPhysics>();
        boat->boatRB = body;
        boat->underWaterObj = world.scene().Create("Under Water", &go->transform());
        return boat;
    }

    TestWorld world;
    WaterController* water = nullptr;
};

}  // namespace isles::testing
