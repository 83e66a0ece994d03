// A box trigger against terrain and triangle meshes: it touches when any triangle reaches into
// it, however it is turned, and the world reports enter, stay and exit as it dips in and out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/detail/TriggerBoxMeshAlgorithm.h"
#include "engine/scene/Behaviour.h"

using namespace isles;
using isles::testing::PhysicsScene;

namespace {

TEST(BoxTriangleOverlap, SeparatesOnFacesTheTriangleNormalAndEdgeAxes) {
    // Half extents, so the box reaches from -1 to 1 on each axis.
    const btVector3 half(1, 1, 1);
    struct Case {
        const char* what;
        btVector3 a, b, c;
        bool overlap;
    };
    // The corner cases lie in planes x + y + z = 3.5 and 2.9, and the box's corner reaches 3, so
    // just the second touches. In the last case x + y is at least 2.5 on the triangle and at most
    // 2 on the box; neither the face axes nor the triangle's normal separate them, so an edge axis
    // has to.
    const Case cases[] = {
        {"inside", {0.2f, 0, 0}, {0, 0.2f, 0}, {0, 0, 0.2f}, true},
        {"beyond a face", {5, 0, 0}, {6, 1, 0}, {5, 0, 1}, false},
        {"a large triangle cutting through", {-10, -10, 0}, {10, -10, 0}, {0, 10, 0}, true},
        {"past the corner along its normal", {3.5f, 0, 0}, {0, 3.5f, 0}, {0, 0, 3.5f}, false},
        {"across the corner", {2.9f, 0, 0}, {0, 2.9f, 0}, {0, 0, 2.9f}, true},
        {"past an edge, seen only across it", {2.5f, 0, 0}, {0, 2.5f, 0}, {3, 3, 3}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(detail::BoxTriangleOverlap(half, c.a, c.b, c.c), c.overlap) << c.what;
}

/// Counts the trigger callbacks from the terrain.
class GroundLog final : public Behaviour {
public:
    void OnTriggerEnter(Collider& c) override { Note("enter", c); }
    void OnTriggerStay(Collider& c) override { Note("stay", c); }
    void OnTriggerExit(Collider& c) override { Note("exit", c); }
    std::vector<std::string> log;

private:
    void Note(const char* kind, Collider& c) {
        if (c.gameObject().name != "Terrain") return;
        // Repeats of the same kind collapse into one entry, so the log records the order of phases
        // and not how many frames a stay lasted.
        if (log.empty() || log.back() != kind) log.emplace_back(kind);
    }
};

TEST(TriggerMesh, ABoxTriggerDippingIntoTheTerrainEntersStaysAndLeaves) {
    for (float turn : {0.f, 37.f}) {
        SCOPED_TRACE(turn);
        PhysicsScene s;
        s.Terrain(17, 32, 6);
        RaycastHit ground;
        // The ray finds the surface height at this spot, so the offsets below hold whatever the
        // bumps are.
        ASSERT_TRUE(Physics::Raycast({1, 50, 1}, Vector3::down(), ground, 100));
        GameObject* car = s.scene().Create("Car");
        // The centre starts 2 above the surface point and the farthest corner is about 1.22 from
        // it, so the box clears that point at any turn.
        car->transform().SetPositionAndRotation(ground.point + Vector3{0, 2, 0}, Quaternion::Euler(turn * 0.5f, turn, turn * 0.25f));
        auto* rb = car->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        auto* box = car->AddComponent<BoxCollider>();
        box->SetSize({1, 1, 2});
        box->SetTrigger(true);
        auto* log = car->AddComponent<GroundLog>();
        s.Frames(3);
        EXPECT_TRUE(log->log.empty()) << "a metre clear of the ground";
        // The centre is now 0.3 from the surface point, less than the smallest half extent of 0.5,
        // so the point is inside the box at either turn.
        car->transform().SetPosition(ground.point + Vector3{0, 0.3f, 0});
        // More than one frame is needed here, since a stay can follow only after an enter.
        s.Frames(3);
        car->transform().SetPosition(ground.point + Vector3{0, 2, 0});
        s.Frames(3);
        EXPECT_EQ(log->log, (std::vector<std::string>{"enter", "stay", "exit"}));
    }
}

}  // namespace
