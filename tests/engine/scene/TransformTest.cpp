/*
 * Checks the rotation maths and the scene hierarchy against poses worked out by hand. The Math
 * tests pin down the angle conventions: the range of the returned Euler angles and which way a
 * positive turn goes. The Transform tests rely on those conventions, so a failure there is easier
 * to read once the Math tests pass. Each Transform test builds its own world, so no objects carry
 * over between them.
 */
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "support/TestWorld.h"

namespace isles {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerAnglesRoundTripInZeroTo360) {
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {-10, -20, -30}, {80, 190, 5}, {0, 359, 0}, {45, 0, 90}};
    for (Vector3 e : cases) {
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        Quaternion again = Quaternion::Euler(back);
        // The rotations are compared, not the angles, because different angle triples can describe
        // one rotation. {-10, -20, -30}, for example, must come back with each angle in [0, 360),
        // so it can't equal its input.
        EXPECT_LT(Quaternion::Angle(again, Quaternion::Euler(e)), 0.01f) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f);
            EXPECT_LT(back[i], 360.f);
        }
    }
    ExpectNear(Quaternion::Euler(0, -90, 0).eulerAngles(), {0, 270, 0}, 1e-3f);
}

TEST(Math, EulerOrderIsRollPitchYaw) {
    // Yaw 90 turns forward (z) to right (x); pitch 90 turns forward to down.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3::forward(), {1, 0, 0});
}

TEST(Transform, ReparentKeepsWorldPoseOrLocalPose) {
    testing::TestWorld w;
    Transform& parent = w.scene().Create("parent")->transform();
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    Transform& child = w.scene().Create("child")->transform();
    child.SetPosition({1, 2, 3});
    // With true the world pose is kept, so the child's local scale has to become 0.5 to cancel the
    // parent's 2.
    child.SetParent(&parent, true);
    ExpectNear(child.position(), {1, 2, 3});
    ExpectNear(child.lossyScale(), {1, 1, 1});
    parent.Translate({0, 5, 0}, Space::World);
    ExpectNear(child.position(), {1, 7, 3});
    Transform& other = w.scene().Create("other")->transform();
    other.SetLocalPosition({1, 0, 0});
    other.SetParent(&parent, false);
    ExpectNear(other.position(), parent.TransformPoint({1, 0, 0}));
    // Local (1, 0, 0) is doubled to (2, 0, 0), turned by yaw 90 to (0, 0, -2), then added to the
    // parent's (10, 5, 0).
    ExpectNear(other.position(), {10, 5, -2});
}

TEST(Transform, PointAndDirectionConversionsInvert) {
    testing::TestWorld w;
    Transform& t = w.scene().Create("t")->transform();
    t.SetPositionAndRotation({3, 4, 5}, Quaternion::Euler(30, 60, 10));
    Vector3 p{1, -2, 7};
    ExpectNear(t.InverseTransformPoint(t.TransformPoint(p)), p);
    ExpectNear(t.InverseTransformDirection(t.TransformDirection(p)), p);
}

TEST(Transform, RotateLookAtAndRotateAround) {
    testing::TestWorld w;
    Transform& t = w.scene().Create("t")->transform();
    t.Rotate({0, 90, 0});
    ExpectNear(t.forward(), Vector3::right());
    t.Rotate(Vector3::right(), 90, Space::Self);  // pitch about its own right (world -z)
    ExpectNear(t.forward(), Vector3::down());
    t.SetRotation(Quaternion::identity());
    t.SetPosition({0, 0, 0});
    t.LookAt(Vector3{0, 0, -5});
    ExpectNear(t.forward(), Vector3::back());
    t.SetPosition({1, 0, 0});
    // Both position and pivot matter here: yaw 90 carries +x to -z, so the point one unit to the
    // right ends one unit behind the pivot.
    t.RotateAround(Vector3::zero(), Vector3::up(), 90);
    ExpectNear(t.position(), {0, 0, -1});
}

TEST(Transform, VersionChangesWithAncestorMoves) {
    testing::TestWorld w;
    Transform& parent = w.scene().Create("p")->transform();
    Transform& child = w.scene().Create("c", &parent)->transform();
    // The child itself is never touched after this, so a changed version can only come from the
    // parent's move.
    auto before = child.version();
    parent.SetPosition({1, 0, 0});
    EXPECT_NE(child.version(), before);
}

}  // namespace
}  // namespace isles
