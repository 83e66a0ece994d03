/*
 * Checks that collision shapes prepared by BuildAhead act like shapes built on registration, and
 * that none is used stale or left waiting. Most tests put a collider on an inactive object, hand
 * it to BuildAhead, activate the object and then probe it with a downward ray. shapesBuiltAhead()
 * counts the shapes still waiting, so it must drop to 0 once they are taken. The order build,
 * change, activate, probe matters, because each test targets what may happen between two of those
 * steps.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

using namespace isles;
using isles::testing::PhysicsScene;

namespace {

/// A flat square of cells x cells quads at height y, from (0, y, 0) to (size, y, size).
std::shared_ptr<TriangleMesh> Floor(int cells, float size, float y) {
    auto mesh = std::make_shared<TriangleMesh>();
    const float step = size / cells;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) mesh->vertices.push_back({x * step, y, z * step});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // Each row holds cells + 1 vertices, so b is the corner one row further along z. With
            // cells = 16, the quad at x = 2, z = 1 has a = 19 and b = 36, giving triangles 19, 36,
            // 20 and 20, 36, 37. Both wind so that their normals point up.
            int a = z * (cells + 1) + x, b = a + cells + 1;
            mesh->triangles.insert(mesh->triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return mesh;
}

/// An object outside the world, as the objects of a scene still loading are.
MeshCollider* HiddenFloor(PhysicsScene& s, const char* name, Vector3 position, float y) {
    GameObject* g = s.scene().Create(name);
    g->transform().SetPosition(position);
    auto* mesh = g->AddComponent<MeshCollider>();
    mesh->SetMesh(Floor(16, 20, y));
    g->SetActive(false);
    return mesh;
}

float HitHeight(Vector3 from) {
    RaycastHit hit;
    // A miss returns -1000, far below any floor here, so a missing shape fails the height checks
    // too.
    return Physics::Raycast(from, {0, -1, 0}, hit) ? hit.point.y : -1000;
}

}  // namespace

TEST(BuildAhead, ShapesBuiltAheadCollideAsIfBuiltOnRegistration) {
    PhysicsScene s;
    MeshCollider* mesh = HiddenFloor(s, "Floor", {40, 0, 40}, 2);
    TerrainCollider* terrain = s.Terrain(17, 32, 6);
    terrain->gameObject().SetActive(false);
    GameObject* crate = s.scene().Create("Crate");
    crate->transform().SetPosition({100, 0, 100});
    auto* box = crate->AddComponent<BoxCollider>();
    crate->SetActive(false);

    s.physics().BuildAhead({mesh, terrain, box});
    EXPECT_EQ(s.physics().shapesBuiltAhead(), 2u) << "a box is cheap: built on registration";
    mesh->gameObject().SetActive(true);
    terrain->gameObject().SetActive(true);
    crate->SetActive(true);

    EXPECT_NEAR(HitHeight({45, 20, 45}), 2, 1e-3f);
    EXPECT_EQ(s.physics().shapesBuiltAhead(), 0u) << "taken by the registration";
    // SampleHeight measures from the terrain's corner, so 16, half its width, is added: x = -3.3
    // becomes 12.7.
    EXPECT_NEAR(HitHeight({-3.3f, 50, -7.9f}), terrain->terrainData()->SampleHeight(-3.3f + 16, -7.9f + 16), 0.1f);
    EXPECT_NEAR(HitHeight({100, 20, 100}), 0.5f, 1e-3f);
    RaycastHit hit;
    // The height alone would not show whose shape was hit; the ray must also lead back to the
    // right collider.
    ASSERT_TRUE(Physics::Raycast({45, 20, 45}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, mesh);
}

TEST(BuildAhead, ChangesAfterTheBuildAreNotLost) {
    struct Case {
        const char* change;
        void (*apply)(MeshCollider&);
        Vector3 probe;
        float expected;
    };
    const Case cases[] = {
        {"new mesh", [](MeshCollider& m) { m.SetMesh(Floor(4, 20, 7)); }, {5, 20, 5}, 7},
        {"rescaled", [](MeshCollider& m) { m.transform().SetLocalScale({2, 3, 2}); }, {30, 20, 30}, 6},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        MeshCollider* mesh = HiddenFloor(s, "Floor", {0, 0, 0}, 2);
        s.physics().BuildAhead({mesh});
        // The change falls after the build and before registration, when the waiting shape is
        // already out of date.
        c.apply(*mesh);
        mesh->gameObject().SetActive(true);
        EXPECT_NEAR(HitHeight(c.probe), c.expected, 1e-2f) << c.change;
        EXPECT_EQ(s.physics().shapesBuiltAhead(), 0u) << c.change;
    }
}

TEST(BuildAhead, RegisteredCollidersNotYetBuiltAreBuiltAhead) {
    // A scene built in one go: its colliders register at once and build at the first query.
    PhysicsScene s;
    GameObject* g = s.scene().Create("Floor");
    auto* mesh = g->AddComponent<MeshCollider>();
    mesh->SetMesh(Floor(16, 20, 3));
    s.physics().BuildAhead({mesh});
    EXPECT_EQ(s.physics().shapesBuiltAhead(), 1u);
    EXPECT_NEAR(HitHeight({5, 20, 5}), 3, 1e-3f);
    EXPECT_EQ(s.physics().shapesBuiltAhead(), 0u);
    s.physics().BuildAhead({mesh});
    EXPECT_EQ(s.physics().shapesBuiltAhead(), 0u) << "its shape is built";
}

TEST(BuildAhead, CollidersGoneBeforeRegisteringLeaveNothingBehind) {
    PhysicsScene s;
    MeshCollider* gone = HiddenFloor(s, "Gone", {0, 0, 0}, 2);
    MeshCollider* kept = HiddenFloor(s, "Kept", {50, 0, 0}, 4);
    s.physics().BuildAhead({gone, kept});
    s.scene().DestroyImmediate(&gone->gameObject());
    // The empty list adds nothing; the count of 1 is the kept floor's shape alone.
    s.physics().BuildAhead({});
    EXPECT_EQ(s.physics().shapesBuiltAhead(), 1u);
    kept->gameObject().SetActive(true);
    EXPECT_NEAR(HitHeight({55, 20, 5}), 4, 1e-3f);
    EXPECT_EQ(HitHeight({5, 20, 5}), -1000) << "nothing where the destroyed floor was";
    // A new collider that lands where the destroyed one lived is not handed its shape.
    MeshCollider* fresh = HiddenFloor(s, "Fresh", {0, 0, 0}, 9);
    fresh->gameObject().SetActive(true);
    // The destroyed floor's shape would answer 2 here instead of 9.
    EXPECT_NEAR(HitHeight({5, 20, 5}), 9, 1e-3f);
}
