/*
 * Checks that joints hold, limit and release bodies as their fields say. Each test adds a joint to
 * a body, sets its fields, runs frames so that the joint takes effect, and then compares
 * positions. Most go through the engine's own components, but the last one looks into the Bullet
 * world directly, because a constraint that still refers to a destroyed body would not show in any
 * position.
 */
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <set>

#include "PhysicsScene.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/detail/WorldImpl.h"

using namespace isles;
using isles::testing::PhysicsScene;

TEST(Joints, FixedJointCarriesABodyAndReleasesItWhenDestroyed) {
    PhysicsScene s;
    s.Ground({200, 1, 200});
    Rigidbody* carrier = s.Body("Helicopter", {0, 10, 0}, 2000);
    // A kinematic carrier goes where its transform is set and is not dragged down by the cargo.
    carrier->isKinematic = true;
    Rigidbody* cargo = s.Body("Car", {0, 8.5f, 0}, 1500);
    s.Frames(1);
    auto* joint = cargo->gameObject().AddComponent<FixedJoint>();
    // The connected body is set after the component was added, so the joint must read it by the
    // next frame.
    joint->connectedBody = carrier;
    s.Frames(1);
    EXPECT_TRUE(joint->active());
    for (int i = 0; i < 100; ++i) {
        // 100 frames of 0.06 m carry the pair 6 m along x, and the cargo must keep its starting
        // offset of 1.5 m below.
        carrier->transform().SetPosition(carrier->transform().position() + Vector3{0.06f, 0, 0});
        s.Frames(1);
    }
    EXPECT_GT(cargo->transform().position().x, 5);
    EXPECT_NEAR(cargo->transform().position().x, carrier->transform().position().x, 0.1f);
    EXPECT_NEAR(carrier->transform().position().y - cargo->transform().position().y, 1.5f, 0.1f);
    s.scene().Destroy(joint);
    s.Seconds(2);
    EXPECT_NEAR(cargo->transform().position().y, 0.5f, 0.05f) << "dropped to the ground";
}

TEST(Joints, FixedJointConnectedLaterAndToTheWorld) {
    PhysicsScene s;
    Rigidbody* a = s.Body("A", {0, 5, 0});
    auto* pin = a->gameObject().AddComponent<FixedJoint>();
    s.Seconds(1);
    EXPECT_NEAR(a->transform().position().y, 5, 0.01f) << "no connected body: held by the world";
    Rigidbody* b = s.Body("B", {3, 5, 0});
    b->isKinematic = true;
    // Assigning the field is the only signal given; the joint must notice the change and hold the
    // offset the two bodies have now.
    pin->connectedBody = b;
    s.Frames(1);
    for (int i = 0; i < 50; ++i) {
        b->transform().SetPosition(b->transform().position() + Vector3{0, 0.02f, 0});
        s.Frames(1);
    }
    // The connected body rose 50 * 0.02 = 1 m, so the held one goes from 5 to 6.
    EXPECT_NEAR(a->transform().position().y, 6, 0.05f) << "re-made for the new connected body";
}

TEST(Joints, CharacterJointChainHangsWithinItsSwingLimit) {
    PhysicsScene s;
    Rigidbody* anchor = s.Body("Anchor", {0, 10, 0});
    anchor->isKinematic = true;
    Rigidbody* link = s.Body("Link", {1, 10, 0});
    auto* j = link->gameObject().AddComponent<CharacterJoint>();
    j->connectedBody = anchor;
    // This puts the pivot at x = 1 - 0.5 = 0.5, the point from which the droop is measured below.
    j->anchor = {-0.5f, 0, 0};
    j->axis = {1, 0, 0};
    j->swing1Limit = j->swing2Limit = 30;
    s.Seconds(3);
    const Vector3 dir = (link->transform().position() - Vector3{0.5f, 10, 0}).normalized();
    const float droop = Vector3::Angle(dir, Vector3{1, 0, 0});
    EXPECT_GT(droop, 20) << "it swings down";
    // The limit is 30 degrees; the band of 20 to 40 leaves room for give in the joint.
    EXPECT_LT(droop, 40) << "but no further than the limit";
}

TEST(Joints, HingeLetsADoorSwingOnlyAboutItsAxis) {
    PhysicsScene s;
    Rigidbody* door = s.Body("Door", {0.5f, 1, 0});
    door->useGravity = false;
    door->angularDrag = 0;
    auto* h = door->gameObject().AddComponent<HingeJoint>();
    h->anchor = {-0.5f, 0, 0};
    h->axis = {0, 1, 0};
    s.Frames(1);
    // The impulse acts half a metre from the door's centre and a full metre from the hinge at (0,
    // 1, 0), so it turns the door about y.
    door->AddForceAtPosition({0, 0, 5}, {1, 1, 0}, ForceMode::Impulse);
    s.Seconds(0.5f);
    Vector3 p = door->transform().position();
    EXPECT_NEAR(Vector3::Distance(p, {0, 1, 0}), 0.5f, 0.02f) << "stays on the hinge";
    EXPECT_NEAR(p.y, 1, 0.01f);
    EXPECT_GT(std::fabs(p.z), 0.1f) << "it swung";
}

// A body several joints hold (a ragdoll's hips) can go first. Every joint must let go of it
// then: a constraint left on the freed body writes into its memory when it is taken down later.
TEST(Joints, DestroyingABodyThatSeveralJointsHoldLeavesNoConstraintOnIt) {
    PhysicsScene s;
    // The body before its collider, as a ragdoll bone has them: the body goes first.
    GameObject* hips = s.scene().Create("Carrier");
    hips->transform().SetPosition({0, 10, 0});
    Rigidbody* carrier = hips->AddComponent<Rigidbody>();
    hips->AddComponent<BoxCollider>();
    carrier->isKinematic = true;
    // Three separate joints share the one carrier, so letting go of only the first would leave two
    // behind.
    for (float x : {-2.f, 0.f, 2.f}) s.Body("Hung", {x, 8.5f, 0}, 100)->gameObject().AddComponent<FixedJoint>()->connectedBody = carrier;
    s.Frames(2);
    s.scene().Destroy(&carrier->gameObject());
    s.Frames(2);
    btDiscreteDynamicsWorld& world = s.physics().impl().world();
    std::set<const btCollisionObject*> inWorld;
    for (int i = 0; i < world.getNumCollisionObjects(); ++i) inWorld.insert(world.getCollisionObjectArray()[i]);
    // Bullet's fixed body is not among the world's objects, yet it is the second body of a joint
    // held by the world, so it has to be allowed here.
    inWorld.insert(&btTypedConstraint::getFixedBody());
    ASSERT_EQ(world.getNumConstraints(), 3) << "each joint is held by the world now";
    for (int i = 0; i < world.getNumConstraints(); ++i) {
        // Only addresses are compared, so the check itself never reads through a body that may be
        // gone.
        EXPECT_TRUE(inWorld.count(&world.getConstraint(i)->getRigidBodyA()));
        EXPECT_TRUE(inWorld.count(&world.getConstraint(i)->getRigidBodyB())) << "constraint " << i << " still on the carrier";
    }
}
