/*
 * Runs raycasts, sphere overlaps and static geometry collection on small scenes whose positions
 * are simple enough to work out the expected hits by hand. The Physics queries are static calls
 * that take no scene, so a test builds its world first and then asks. Some tests query straight
 * after building; others step a frame between a change and the query.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

using namespace isles;
using isles::testing::PhysicsScene;

namespace {

// Puts a unit box on the x axis, with faces at x - 0.5 and x + 0.5. The layer is set before the
// collider is added.
BoxCollider* Wall(PhysicsScene& s, const char* name, float x, int layer) {
    GameObject* g = s.scene().Create(name);
    g->transform().SetPosition({x, 0, 0});
    g->layer = layer;
    return g->AddComponent<BoxCollider>();
}

}  // namespace

TEST(Queries, LayerMaskFiltersRaycasts) {
    PhysicsScene s;
    Wall(s, "Near", 3, 4);
    Wall(s, "Far", 6, 5);
    struct Case {
        uint32_t mask;
        const char* expected;
        float distance;
    };
    // Bit n of the mask lets layer n in. The near faces are at 3 - 0.5 = 2.5 and 6 - 0.5 = 5.5;
    // with bit 5 alone the ray passes through Near to reach Far, and no wall is on layer 7.
    const Case cases[] = {{Physics::AllLayers, "Near", 2.5f}, {1u << 5, "Far", 5.5f}, {1u << 4, "Near", 2.5f}, {1u << 7, nullptr, 0}};
    for (const Case& c : cases) {
        RaycastHit hit;
        bool found = Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, c.mask);
        ASSERT_EQ(found, c.expected != nullptr) << c.mask;
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject().name, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray starts at the origin and runs along +x, so the hit's x equals its distance, and
        // the normal faces back at the ray.
        EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
    }
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 2.0f)) << "nothing within the max distance";
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {}, hit)) << "a zero direction finds nothing";
}

TEST(Queries, RaycastAllIsSortedAndTriggersFollowTheOption) {
    PhysicsScene s;
    // The farther wall is created first, so the expected order A, B can come from sorting by
    // distance and not from creation order.
    Wall(s, "B", 6, 0);
    Wall(s, "A", 3, 0)->SetTrigger(true);
    auto all = Physics::RaycastAll({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->gameObject().name, "A");
    EXPECT_EQ(all[1].collider->gameObject().name, "B");
    RaycastHit hit;
    // RaycastAll above reported the trigger by default; with Ignore the ray goes through A and
    // stops at B.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name, "B");
}

TEST(Queries, HitReportsBodyChildColliderAndMaterialName) {
    PhysicsScene s;
    GameObject* car = s.scene().Create("Car");
    car->transform().SetPosition({0, 5, 0});
    // The body sits on the parent, which has no collider of its own; the boxes are on its
    // children. Gravity is off so that the car keeps its height during the frame stepped below.
    auto* rb = car->AddComponent<Rigidbody>();
    rb->useGravity = false;
    for (float z : {-1.f, 1.f}) {
        GameObject* part = s.scene().Create(z < 0 ? "Rear" : "Front", &car->transform());
        part->transform().SetLocalPosition({0, 0, z});
        part->AddComponent<BoxCollider>();
    }
    BoxCollider* ground = s.Ground();
    auto sand = std::make_shared<PhysicMaterial>();
    sand->name = "Sand";
    ground->SetSharedMaterial(sand);
    s.Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 1}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Front");
    // The collider names the child that was struck, while rigidbody and transform() lead to the
    // parent that carries the body.
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform(), &car->transform());
    ASSERT_TRUE(Physics::Raycast({0, 10, -1}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Rear");
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, ground);
    // Asking for material() gives the collider its own instance, marked by the name's suffix.
    EXPECT_EQ(hit.collider->material()->name, "Sand (Instance)");
    EXPECT_EQ(sand->name, "Sand") << "the shared material is left alone";
}

TEST(Queries, OverlapSphereFindsEachColliderOnce) {
    PhysicsScene s;
    Wall(s, "In", 1, 0);
    Wall(s, "Out", 10, 0);
    Wall(s, "OtherLayer", -1, 3);
    // In covers x from 0.5 to 1.5 and OtherLayer from -1.5 to -0.5, so both reach into the unit
    // sphere, and the mask drops layer 3. Out starts at 9.5.
    auto found = Physics::OverlapSphere({0, 0, 0}, 1.0f, ~(1u << 3));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject().name, "In");
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f).size(), 2u);
}

TEST(Queries, RaycastHitsTerrainAndMesh) {
    PhysicsScene s;
    TerrainCollider* t = s.Terrain(17, 32, 6);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2.3f, 50, -4.1f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, t);
    // The terrain's corner is at -16 on x and z, so 16 is added to turn world coordinates into
    // terrain ones.
    EXPECT_NEAR(hit.point.y, t->terrainData()->SampleHeight(2.3f + 16, -4.1f + 16), 0.1f);

    auto mesh = std::make_shared<TriangleMesh>();
    // In this order the cross product of the edges, (0, 0, 1) x (1, 0, 0), is (0, 1, 0), so the
    // triangle faces up towards the ray.
    mesh->vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    mesh->triangles = {0, 1, 2};
    GameObject* g = s.scene().Create("Ramp");
    g->transform().SetPosition({100, 10, 100});
    // The scale stretches the legs to 4, so a point is inside while its x and z offsets add up to
    // at most 4: (1, 1) is in, (3.5, 3.5) is out although still within the bounding square.
    g->transform().SetLocalScale({4, 1, 4});
    auto* mc = g->AddComponent<MeshCollider>();
    mc->SetMesh(mesh);
    ASSERT_TRUE(Physics::Raycast({101, 20, 101}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, mc);
    EXPECT_NEAR(hit.point.y, 10, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({103.5f, 20, 103.5f}, {0, -1, 0}, 100)) << "outside the scaled triangle";
}

TEST(Queries, NoWorldFindsNothing) {
    // A plain TestWorld gets no PhysicsWorld here; queries must come back empty and a collider
    // must still keep its size.
    isles::testing::TestWorld w;
    GameObject* g = w.scene().Create("Box");
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize({2, 2, 2});
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
    EXPECT_EQ(box->size(), (Vector3{2, 2, 2}));
}

TEST(StaticGeometry, CollectsStaticSolidsWoundOutward) {
    PhysicsScene s;
    GameObject* g = s.scene().Create("Crate");
    g->transform().SetPosition({5, 1, 0});
    g->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    // The next three objects are each left out for a different reason: a dynamic body, a trigger
    // and a layer the mask excludes.
    s.Body("Dynamic", {0, 5, 0});
    Wall(s, "Trigger", 20, 0)->SetTrigger(true);
    Wall(s, "Hidden", 30, 6);
    std::vector<Vector3> v;
    std::vector<int> idx;
    s.physics().CollectStaticGeometry(v, idx, ~(1u << 6));
    ASSERT_EQ(v.size(), 8u) << "only the crate";
    // A box has 6 faces of 2 triangles, which makes 36 indices on 8 shared corners.
    ASSERT_EQ(idx.size(), 36u);
    const Vector3 centre{5, 1, 0};
    for (size_t i = 0; i < idx.size(); i += 3) {
        Vector3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
        Vector3 n = Vector3::Cross(b - a, c - a);
        // The normal from the winding must point the same way as the line from the box's centre to
        // the triangle's middle.
        EXPECT_GT(Vector3::Dot(n, (a + b + c) / 3 - centre), 0) << "triangle " << i / 3;
    }
    std::vector<Vector3> tv;
    std::vector<int> ti;
    TerrainCollider* t = s.Terrain(5, 8, 2);
    s.physics().CollectStaticGeometry(tv, ti, 1u << t->gameObject().layer);
    // The crate's 36 indices come first, then 5 x 5 samples give 4 x 4 cells of two triangles, 96
    // more. The loop below starts at 36 to look at the terrain alone.
    EXPECT_EQ(ti.size(), 36u + 4 * 4 * 6) << "the crate is on layer 0 too";
    for (size_t i = 36; i < ti.size(); i += 3) {
        Vector3 n = Vector3::Cross(tv[ti[i + 1]] - tv[ti[i]], tv[ti[i + 2]] - tv[ti[i]]);
        EXPECT_GT(n.y, 0);
    }
}

// Statics are placed again only when their transforms move: moving one, its parent, one of two
// colliders on an object, or removing many others must still leave each where its object is.
TEST(Queries, StaticCollidersFollowTheirTransformsAfterMovesAndRemovals) {
    PhysicsScene s;
    GameObject* parent = s.scene().Create("Parent");
    std::vector<BoxCollider*> walls;
    for (int i = 0; i < 40; ++i) {
        BoxCollider* w = Wall(s, "Wall", 3.f + i * 3.f, 0);
        w->transform().SetParent(&parent->transform(), true);
        walls.push_back(w);
    }
    // The second box coincides with the first, so once the first is destroyed the same face must
    // still be hit.
    BoxCollider* second = walls[0]->gameObject().AddComponent<BoxCollider>();
    second->SetSize({1, 1, 1});
    s.Frames(1);
    auto firstHit = [&](Vector3 origin) {
        RaycastHit hit;
        // A miss gives -1, which matches no wall face expected in this test.
        return Physics::Raycast(origin, {1, 0, 0}, hit, 500) ? hit.point.x : -1.f;
    };
    EXPECT_NEAR(firstHit({0, 0, 0}), 2.5f, 1e-3f);
    // The destroyed entries stay in walls as stale pointers, so from here on just the even ones
    // are used.
    for (int i = 1; i < 40; i += 2) s.scene().Destroy(walls[i]);  // removal compacts the list midway
    s.Frames(1);
    EXPECT_NEAR(firstHit({4, 0, 0}), 8.5f, 1e-3f);  // wall 1 gone, wall 2 at x = 9
    walls[0]->transform().SetPosition({-20, 0, 0});
    s.Frames(1);
    EXPECT_NEAR(firstHit({-30, 0, 0}), -20.5f, 1e-3f);
    s.scene().Destroy(walls[0]);  // the object's other collider still moves with it
    s.Frames(1);
    // Moving the parent must carry the walls along: they are now met at z = 10, and the old line
    // at z = 0 is empty.
    parent->transform().SetPosition({0, 0, 10});
    s.Frames(1);
    EXPECT_NEAR(firstHit({-30, 0, 10}), -20.5f, 1e-3f);
    EXPECT_NEAR(firstHit({-30, 0, 0}), -1.f, 1e-3f);
    EXPECT_NEAR(firstHit({4, 0, 10}), 8.5f, 1e-3f);
}
