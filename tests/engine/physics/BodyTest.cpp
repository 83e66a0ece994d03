/*
 * Checks rigid bodies by running a small world forward and comparing positions and velocities with
 * values worked out by hand. Each test makes its own PhysicsScene, adds bodies and steps it with
 * Frames or Seconds, at 0.02 s a frame. Changes made through a Rigidbody or its transform show
 * their effect in the following frame, so a step comes between a change and its check. The tests
 * cover forces, damping, kinematic bodies, compound shapes, sleeping and deactivation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsScene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"

using namespace isles;
using isles::testing::PhysicsScene;

TEST(Rigidbody, DroppedBoxComesToRestOnTerrain) {
    PhysicsScene s;
    TerrainCollider* terrain = s.Terrain(33, 64, 4);
    Rigidbody* box = s.Body("Box", {3, 8, -2}, 2);
    s.Seconds(4);
    // The height is sampled in the terrain's own coordinates. Adding 32, half of its size of 64,
    // turns world (3, -2) into (35, 30).
    const float ground = terrain->terrainData()->SampleHeight(3 + 32, -2 + 32);
    Vector3 p = box->transform().position();
    EXPECT_NEAR(p.x, 3, 2);
    EXPECT_NEAR(p.z, -2, 2);
    EXPECT_GT(p.y, ground);
    EXPECT_LT(p.y, ground + 1.0f);
    EXPECT_LT(box->speed(), 0.05f);
}

TEST(Rigidbody, ForceModesChangeVelocityByTheirAmounts) {
    struct Case {
        ForceMode mode;
        float expected;  // change of x velocity after one 0.02 s step, mass 2, push 10
    };
    // In order, the expected changes are 0.1, 0.2, 5 and 10: the first two scale with the step
    // time, and only Force and Impulse are divided by the mass.
    const Case cases[] = {{ForceMode::Force, 10 / 2.f * 0.02f},
                          {ForceMode::Acceleration, 10 * 0.02f},
                          {ForceMode::Impulse, 10 / 2.f},
                          {ForceMode::VelocityChange, 10}};
    for (const Case& c : cases) {
        PhysicsScene s;
        Rigidbody* rb = s.Body("Box", {0, 10, 0}, 2);
        // Without gravity, and far from anything it could touch, the push is the only thing that
        // changes the velocity.
        rb->useGravity = false;
        rb->angularDrag = 0;
        s.Frames(1);
        rb->AddForce({10, 0, 0}, c.mode);
        EXPECT_FLOAT_EQ(rb->velocity.x, 0) << "a force acts only in the next step";
        s.Frames(1);
        EXPECT_NEAR(rb->velocity.x, c.expected, 1e-4f) << int(c.mode);
        // A further step without a new call shows that the push was used up and not kept.
        s.Frames(1);
        EXPECT_NEAR(rb->velocity.x, c.expected, 1e-4f) << "applied once: " << int(c.mode);
    }
}

TEST(Rigidbody, TorqueAndOffCentreForceTurnTheBody) {
    PhysicsScene s;
    Rigidbody* rb = s.Body("Box", {0, 10, 0}, 1);
    rb->useGravity = false;
    rb->angularDrag = 0;
    s.Frames(1);
    // The lever is 1 m along x from the centre of mass, so the same push both moves and turns the
    // box.
    rb->AddForceAtPosition({0, 0, 1}, rb->worldCenterOfMass() + Vector3{1, 0, 0}, ForceMode::Impulse);
    s.Frames(1);
    EXPECT_NEAR(rb->velocity.z, 1, 1e-4f);
    // r x F = (1,0,0) x (0,0,1) = (0,-1,0): it spins about -y.
    EXPECT_LT(rb->angularVelocity.y, -0.5f);
    EXPECT_NEAR(rb->angularVelocity.x, 0, 1e-4f);
}

TEST(Rigidbody, LargeDragValuesDampWithoutInstability) {
    PhysicsScene s;
    Rigidbody* rb = s.Body("Box", {0, 50, 0}, 70);
    rb->useGravity = false;
    rb->drag = 6;
    rb->angularDrag = 30;
    // Raised well above the spin of 20 set below, so that the limit does not cut it and only the
    // drag slows it.
    rb->maxAngularVelocity = 100;
    rb->velocity = {10, 0, 0};
    rb->angularVelocity = {0, 20, 0};
    s.Frames(1);
    float prevSpeed = rb->speed(), prevSpin = rb->angularVelocity.magnitude();
    // Each step divides the velocity by 1 + drag * dt: 10 / 1.12 is about 8.93, and the spin
    // becomes 20 / 1.6 = 12.5. Dividing by a number above 1 cannot change the sign, however large
    // the drag.
    EXPECT_NEAR(prevSpeed, 10 / (1 + 6 * 0.02f), 1e-3f);
    EXPECT_NEAR(prevSpin, 20 / (1 + 30 * 0.02f), 1e-2f);
    for (int i = 0; i < 50; ++i) {
        s.Frames(1);
        EXPECT_GE(rb->velocity.x, 0) << "never reverses";
        EXPECT_LE(rb->speed(), prevSpeed + 1e-6f);
        EXPECT_LE(rb->angularVelocity.magnitude(), prevSpin + 1e-6f);
        prevSpeed = rb->speed();
        prevSpin = rb->angularVelocity.magnitude();
    }
    // 51 steps: the one before the loop and the 50 in it. That leaves about 0.031 of the first 10.
    EXPECT_NEAR(rb->speed(), 10 / std::pow(1 + 6 * 0.02f, 51), 1e-3f);
    EXPECT_LT(rb->angularVelocity.magnitude(), 1e-4f);
}

TEST(Rigidbody, DragSixUnderGravityReachesTerminalSpeed) {
    PhysicsScene s;
    Rigidbody* rb = s.Body("Box", {0, 500, 0}, 1);
    rb->drag = 6;
    // 150 steps, each of which shrinks the distance to the final speed by a factor of 1.12, so the
    // box has long settled at about -1.64.
    s.Seconds(3);
    // v = (v + g dt) / (1 + drag dt) settles at g / drag.
    EXPECT_NEAR(rb->velocity.y, -9.81f / 6, 0.05f);
}

TEST(Rigidbody, KinematicToggleKeepsPoseAndTransformDrivesIt) {
    PhysicsScene s;
    s.Ground();
    Rigidbody* rb = s.Body("Box", {0, 5, 0});
    s.Seconds(0.5f);
    rb->isKinematic = true;
    // Lets the switch take effect before the pose is noted.
    s.Frames(1);
    const Vector3 held = rb->transform().position();
    s.Seconds(1);
    EXPECT_EQ(rb->transform().position(), held) << "a kinematic body ignores gravity";
    rb->transform().SetPosition({2, 3, 0});
    s.Frames(2);
    EXPECT_EQ(rb->transform().position(), (Vector3{2, 3, 0}));
    rb->isKinematic = false;
    s.Frames(1);
    EXPECT_NEAR(rb->transform().position().x, 2, 1e-4f);
    // One frame of free fall from rest is only about 4 mm, so 0.05 is ample unless the old falling
    // speed came back.
    EXPECT_NEAR(rb->transform().position().y, 3, 0.05f) << "switching back starts from where it is";
    s.Seconds(2);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.05f);
}

TEST(Rigidbody, KinematicBodyPushesDynamicOne) {
    PhysicsScene s;
    s.Ground();
    Rigidbody* pusher = s.Body("Pusher", {-2, 0.5f, 0}, 1);
    pusher->isKinematic = true;
    Rigidbody* box = s.Body("Box", {0, 0.5f, 0}, 1);
    s.Frames(5);
    // 0.04 m a frame is 2 m/s. In 50 frames the pusher goes from x = -2 to 0, where the box stood,
    // so it has to shove the box about a metre.
    for (int i = 0; i < 50; ++i) {
        pusher->transform().SetPosition(pusher->transform().position() + Vector3{0.04f, 0, 0});
        s.Frames(1);
    }
    EXPECT_GT(box->transform().position().x, 0.5f);
    EXPECT_GT(box->transform().position().x, pusher->transform().position().x + 0.9f) << "pushed ahead, not overlapped";
}

// A character's bone: kinematic, jointed to the next bone, its collider off until a ragdoll.
TEST(Rigidbody, KinematicBodyWithoutSolidPassesThroughUntilItsColliderReturns) {
    PhysicsScene s;
    s.Ground();
    Rigidbody* bone = s.Body("Bone", {-3, 0.5f, 0}, 1);
    bone->isKinematic = true;
    auto* collider = bone->gameObject().GetComponent<BoxCollider>();
    collider->SetEnabled(false);
    Rigidbody* next = s.Body("NextBone", {-3, 3, 0}, 1);
    next->isKinematic = true;
    next->gameObject().AddComponent<CharacterJoint>()->connectedBody = bone;
    Rigidbody* box = s.Body("Box", {0, 0.5f, 0}, 1);
    s.Frames(5);
    // Moves both bones by the same amount, so their offset stays as it was when the joint was
    // made.
    auto sweep = [&](float dx, int frames) {
        for (int i = 0; i < frames; ++i) {
            bone->transform().SetPosition(bone->transform().position() + Vector3{dx, 0, 0});
            next->transform().SetPosition(next->transform().position() + Vector3{dx, 0, 0});
            s.Frames(1);
        }
    };
    sweep(0.1f, 60);  // from x = -3 to 3, through the box
    EXPECT_NEAR(box->transform().position().x, 0, 0.01f) << "no solid: nothing to push";
    sweep(-0.1f, 50);  // back to x = -2
    // The bone is 2 m away from the box here, so its solid returns in free space and the push
    // starts from a clean contact.
    collider->SetEnabled(true);
    sweep(0.04f, 50);
    EXPECT_GT(box->transform().position().x, bone->transform().position().x + 0.9f) << "solid again: pushes";
}

TEST(Rigidbody, KinematicBodyWithoutSolidReportsTheVelocityOfItsMoves) {
    PhysicsScene s;  // frames of 0.02 s
    Rigidbody* bone = s.Body("Bone", {0, 2, 0}, 1);
    bone->isKinematic = true;
    bone->gameObject().GetComponent<BoxCollider>()->SetEnabled(false);
    s.Frames(2);
    for (int i = 0; i < 10; ++i) {
        bone->transform().SetPosition(bone->transform().position() + Vector3{0.04f, 0, 0});
        bone->transform().Rotate({0, 3.6f, 0});
        s.Frames(1);
    }
    // 0.04 m in 0.02 s is 2 m/s. For the turn, 3.6 degrees in 0.02 s is 180 degrees a second,
    // about 3.14 rad/s.
    EXPECT_NEAR(bone->velocity.x, 2, 0.01f);
    EXPECT_NEAR(bone->angularVelocity.y, 3.6f * Deg2Rad / 0.02f, 0.01f);
}

TEST(Rigidbody, TeleportByTransformAndChildCollidersFormOneBody) {
    PhysicsScene s;
    s.Ground();
    GameObject* root = s.scene().Create("Dumbbell");
    root->transform().SetPosition({0, 3, 0});
    // Two spheres on child objects, one on each side. The Rigidbody added to the root afterwards
    // has to gather both into one body.
    for (float x : {-1.f, 1.f}) {
        GameObject* end = s.scene().Create("End", &root->transform());
        end->transform().SetLocalPosition({x, 0, 0});
        end->AddComponent<SphereCollider>()->SetRadius(0.5f);
    }
    auto* rb = root->AddComponent<Rigidbody>();
    s.Seconds(2);
    EXPECT_NEAR(root->transform().position().y, 0.5f, 0.05f) << "both spheres carry it";
    // The equal spheres at x = -1 and 1 balance, so the centre of mass lies in the middle.
    EXPECT_NEAR(rb->centerOfMass().x, 0, 1e-4f);
    root->transform().SetPosition({10, 4, 0});
    s.Frames(1);
    EXPECT_NEAR(root->transform().position().x, 10, 1e-3f);
    // Only one frame has passed since the move, so it has hardly begun to fall from 4.
    EXPECT_GT(root->transform().position().y, 3.9f);
}

TEST(Rigidbody, CentreOfMassIsSettableEachFrame) {
    PhysicsScene s;
    Rigidbody* rb = s.Body("Box", {0, 5, 0});
    rb->useGravity = false;
    s.Frames(1);
    rb->SetCenterOfMass({0, -0.4f, 0});
    s.Frames(1);
    // Setting the same value again must not add up: the centre stays at 5 - 0.4 = 4.6 and does not
    // sink to 4.2.
    rb->SetCenterOfMass({0, -0.4f, 0});
    s.Frames(1);
    EXPECT_NEAR(rb->worldCenterOfMass().y, 4.6f, 1e-4f);
    EXPECT_NEAR(rb->transform().position().y, 5, 1e-4f) << "moving the centre of mass does not move the object";
    rb->AddForceAtPosition({1, 0, 0}, {0, 4.6f, 0}, ForceMode::Impulse);
    s.Frames(1);
    EXPECT_NEAR(rb->angularVelocity.magnitude(), 0, 1e-3f) << "a push at the centre of mass does not turn";
}

TEST(Rigidbody, SleepsAtRestAndWakesWhenPushed) {
    PhysicsScene s;
    s.Ground();
    Rigidbody* rb = s.Body("Box", {0, 0.5f, 0});
    s.Seconds(4);
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 0, 5}, ForceMode::VelocityChange);
    s.Frames(1);
    EXPECT_FALSE(rb->IsSleeping());
    // Well below the 5 that was added, which leaves room for friction with the ground in that
    // step.
    EXPECT_GT(rb->velocity.z, 1);
}

TEST(Rigidbody, SleepAskedBeforeTheFirstStepHoldsUntilTouched) {
    PhysicsScene s;
    s.Ground();
    Rigidbody* resting = s.Body("Box", {0, 2, 0});
    resting->Sleep();
    s.Seconds(1);
    EXPECT_TRUE(resting->IsSleeping());
    // Compared exactly, because a sleeping body is not moved at all.
    EXPECT_EQ(resting->transform().position().y, 2) << "asleep, it does not fall";
    Rigidbody* dropped = s.Body("Box", {0, 4, 0});
    s.Seconds(2);
    EXPECT_LT(resting->transform().position().y, 1) << "a body landing on it wakes it";
    // The dropped box ends up higher, so it came to rest on the woken one and did not sink into
    // it.
    EXPECT_GT(dropped->transform().position().y, resting->transform().position().y);
}

TEST(Rigidbody, DeactivatedObjectLeavesTheWorldAndReturnsWhereItWas) {
    PhysicsScene s;
    s.Ground();
    Rigidbody* rb = s.Body("Box", {0, 3, 0});
    s.Frames(10);
    rb->gameObject().SetActive(false);
    // The object still exists while inactive; only its body has left the physics world, so the
    // transform stays as it was.
    EXPECT_EQ(s.physics().bodyCount(), 0u);
    const float y = rb->transform().position().y;
    s.Seconds(1);
    EXPECT_EQ(rb->transform().position().y, y);
    rb->gameObject().SetActive(true);
    s.Seconds(2);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.05f);
}

TEST(Rigidbody, CapsuleCharacterWithFrozenRotationStaysUpright) {
    PhysicsScene s;
    s.Ground();
    GameObject* go = s.scene().Create("Player");
    go->transform().SetPosition({0, 1.5f, 0});
    go->AddComponent<CapsuleCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetFreezeRotation(true);
    rb->mass = 70;
    s.Frames(5);
    // 500 / 70 gives about 7 m/s, applied 0.8 m above the middle, which would tip the capsule over
    // if its rotation were free.
    rb->AddForceAtPosition({500, 0, 0}, go->transform().position() + Vector3{0, 0.8f, 0}, ForceMode::Impulse);
    s.Seconds(2);
    EXPECT_NEAR(Quaternion::Angle(go->transform().rotation(), Quaternion::identity()), 0, 0.01f);
    // Standing upright, the capsule's middle rests 1 m above the ground; lying down it would be
    // lower.
    EXPECT_NEAR(go->transform().position().y, 1, 0.05f);
}
