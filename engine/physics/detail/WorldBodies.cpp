/*
 * Turns the state of rigidbodies and joints into Bullet bodies and constraints, and takes them
 * down again. RebuildBody drops the body's constraints, measures its colliders from the object's
 * pose, finds the centre of mass, picks a shape and puts the body back into the world.
 * BuildConstraint needs bodies that are already in the world, so joints come after bodies. Bullet
 * places a body's origin at its centre of mass, while joint frames are stored relative to the
 * object, so both methods convert between the two.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

namespace isles::detail {
namespace {

// Two rows are enough: in a rotation the third is the cross product of the first two. The test is
// on squared distance, so 1e-10 allows a length of 1e-5.
bool IsIdentity(const btMatrix3x3& m) {
    return m.getRow(0).distance2(btVector3(1, 0, 0)) < 1e-10f && m.getRow(1).distance2(btVector3(0, 1, 0)) < 1e-10f;
}

btVector3 PerpendicularTo(btVector3 n) {
    btVector3 p, q;
    btPlaneSpace1(n, p, q);
    return p;
}

/// A frame whose x axis is `primary` and whose y axis is as close to `secondary` as possible.
btMatrix3x3 FrameFromAxes(btVector3 primary, btVector3 secondary) {
    btVector3 x = primary.fuzzyZero() ? btVector3(1, 0, 0) : primary.normalized();
    // Takes away the part of secondary that lies along x: primary (1,0,0) and secondary (1,1,0)
    // leave y = (0,1,0) and z = (0,0,1). Parallel axes leave nothing, so a perpendicular is made
    // up.
    btVector3 y = secondary - x * x.dot(secondary);
    if (y.fuzzyZero()) y = PerpendicularTo(x);
    y.normalize();
    btVector3 z = x.cross(y);
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

/// Continuous collision for a body that can cross its own thinnest half in one step: Bullet sweeps
/// a sphere inside the shape from the old pose to the new one and stops the body at what it meets.
void EnableContinuousCollision(btRigidBody& body, const btCollisionShape& shape) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btScalar margin = shape.getMargin();
    // The body's origin is its centre of mass: the sphere must fit around it inside the shape.
    btScalar inner = std::min({-lo.x(), -lo.y(), -lo.z(), hi.x(), hi.y(), hi.z()}) - margin;
    // inner is the distance from the origin to the nearest bounding face, less the margin. Bounds
    // reaching 0.5 on every side with margin 0.04 give a threshold of 0.46 and a radius of 0.414.
    // An origin outside the bounds gives a negative value, and threshold 0 turns the sweep off.
    if (inner <= 0.01f) {
        body.setCcdMotionThreshold(0);
        return;
    }
    body.setCcdMotionThreshold(inner);
    body.setCcdSweptSphereRadius(inner * 0.9f);
}

}  // namespace

void WorldImpl::RemoveBodyFromWorld(BodyRec& body) {
    if (body.inWorld) world_->removeRigidBody(body.body.get());
    body.inWorld = false;
}

void WorldImpl::RebuildBody(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    // DestroyConstraint erases from b.joints, so the loop walks a copy. The joints are marked
    // dirty for Flush to build again, since their constraints hold frames measured from the old
    // centre of mass.
    std::vector<JointRec*> joints = b.joints;
    for (JointRec* j : joints) {
        DestroyConstraint(*j);
        j->dirty = true;
        structureDirty_ = true;
    }
    RemoveBodyFromWorld(b);

    const btTransform objectPose = ObjectPose(b);
    const btTransform toObject = objectPose.inverse();
    // The centre of mass is the mean of the shape origins weighted by volume: volumes 1 at x = 0
    // and 3 at x = 4 give 12 / 4 = 3. An explicit centre wins; without volume the first solid's
    // origin is used, and without solids the object's own.
    float volume = 0;
    btVector3 weighted(0, 0, 0);
    for (ColliderRec* s : b.solids) {
        s->local = toObject * ColliderPose(*s);
        s->seenVersion = s->collider->transform().version();
        float v = s->collider->Volume(s->builtScale);
        weighted += s->local.getOrigin() * v;
        volume += v;
    }
    for (ColliderRec* t : b.triggers) {
        t->local = toObject * ColliderPose(*t);
        t->seenVersion = t->collider->transform().version();
    }
    Vector3 com{};
    if (rb.comExplicit_)
        com = rb.centerOfMass_;
    else if (volume > 0)
        com = FromBt(weighted / volume);
    else if (!b.solids.empty())
        com = FromBt(b.solids.front()->local.getOrigin());
    rb.centerOfMass_ = com;
    b.com = com;
    b.comExplicit = rb.comExplicit_;
    const btTransform comPose(btQuaternion::getIdentity(), ToBt(com));

    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    // One unrotated solid centred on the centre of mass can be the body's shape as it is, because
    // the body's origin lies there too. Otherwise a compound carries the offsets.
    bool direct = b.solids.size() == 1 && IsIdentity(b.solids[0]->local.getBasis()) &&
                  b.solids[0]->local.getOrigin().distance2(ToBt(com)) < 1e-12f;
    if (direct) {
        shape = b.solids[0]->shape.shape.get();
        b.solids[0]->childIndex = 0;
    } else if (b.solids.empty()) {
        if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
        shape = b.empty.get();
    } else {
        compound = std::make_unique<btCompoundShape>(b.solids.size() > 4);
        const btTransform fromCom = comPose.inverse();
        for (size_t i = 0; i < b.solids.size(); ++i) {
            compound->addChildShape(fromCom * b.solids[i]->local, b.solids[i]->shape.shape.get());
            // Resolve uses this index to look up b.solids, so children must be added in list
            // order.
            b.solids[i]->childIndex = int(i);
        }
        shape = compound.get();
    }

    const bool kinematic = rb.isKinematic;
    // Bullet reads mass 0 as immovable, so a dynamic body keeps at least a tiny mass.
    const float mass = rb.mass > 1e-7f ? rb.mass : 1e-7f;
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (rb.inertiaTensor != Vector3{})
            inertia = ToBt(rb.inertiaTensor);
        else if (b.solids.empty())
            inertia = btVector3(1, 1, 1) * (mass * 0.1f);
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    b.inertia = rb.inertiaTensor;
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : mass, nullptr, shape, inertia);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.tag);
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(kinematic ? 0 : mass, inertia);
    }
    // Frees the previous compound, which the body pointed at until its new shape was set above.
    b.compound = std::move(compound);
    btRigidBody& body = *b.body;
    // Setting mass 0 makes Bullet flag the body static, so that flag is cleared here, after the
    // mass, and a kinematic body gets its own flag instead.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setDamping(0, 0);
    body.setSleepingThresholds(0.1f, 0.1f);
    const int c = rb.constraints;
    using namespace RigidbodyConstraints;
    body.setLinearFactor(btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
    const PhysicMaterial* mat = b.solids.empty() ? nullptr : b.solids.front()->collider->sharedMaterial().get();
    body.setFriction(mat ? mat->dynamicFriction : 0.6f);
    body.setRestitution(mat ? mat->bounciness : 0);

    const btTransform pose = objectPose * comPose;
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    if (kinematic) {
        rb.velocity = rb.angularVelocity = Vector3{};
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setLinearVelocity(ToBt(rb.velocity));
        body.setAngularVelocity(ToBt(rb.angularVelocity));
    }
    body.setInterpolationLinearVelocity(body.getLinearVelocity());
    body.setInterpolationAngularVelocity(body.getAngularVelocity());
    // Goes before addRigidBody, which otherwise gives a dynamic body the world's gravity.
    body.setFlags(rb.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    world_->addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    body.setGravity(rb.useGravity && !kinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
    body.updateInertiaTensor();
    if (kinematic || b.solids.empty())
        body.setCcdMotionThreshold(0);
    else
        EnableContinuousCollision(body, *shape);
    if (kinematic) {
        // A kinematic body with no solid of its own (a character's bone while its colliders are
        // off) touches nothing: left asleep, the step neither refits its bounds nor pairs it.
        body.forceActivationState(b.solids.empty() ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    } else {
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    rb.sleeping_ = false;
    // SleepRequest below does nothing unless the body is in the world and not kinematic, so these
    // fields are set first.
    b.inWorld = true;
    b.dirty = false;
    b.kinematic = kinematic;
    b.mass = rb.mass;
    b.constraints = rb.constraints;
    b.gravity = rb.useGravity;
    b.velocity = rb.velocity;
    b.angularVelocity = rb.angularVelocity;
    b.seenVersion = rb.transform().version();
    // Triggers have objects of their own, placed from the object's pose and not from the centre of
    // mass, and their bounds are refitted by hand.
    for (ColliderRec* t : b.triggers) {
        t->object->setWorldTransform(objectPose * t->local);
        t->object->setInterpolationWorldTransform(objectPose * t->local);
        world_->updateSingleAabb(t->object.get());
    }
    // A sleep asked for before the body joined the world holds from its first step.
    if (rb.sleepRequest_ == 1) SleepRequest(&rb);
}

// Can be called again on a joint without a constraint. It leaves dirty and the stored frames
// alone, so callers decide about rebuilding and a rebuilt joint keeps its anchor.
void WorldImpl::DestroyConstraint(JointRec& j) {
    if (j.constraint) {
        world_->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    if (j.a) std::erase(j.a->joints, &j);
    if (j.b) std::erase(j.b->joints, &j);
    j.a = j.b = nullptr;
}

void WorldImpl::BuildConstraint(JointRec& j) {
    DestroyConstraint(j);
    Joint* joint = j.joint;
    if (joint->broken_) {
        j.dirty = false;
        return;
    }
    Rigidbody* own = joint->gameObject().GetComponent<Rigidbody>();
    Rigidbody* other = joint->connectedBody.get();
    BodyRec* a = own ? own->rec_ : nullptr;
    BodyRec* b = other ? other->rec_ : nullptr;
    if (!a || !a->inWorld || (other && (!b || !b->inWorld)) || a == b) return;  // retried when bodies change
    j.dirty = false;
    // The frames are captured once for a connected body and reused on rebuilds, so drift between
    // the bodies does not become the new rest pose. With no connected body, frameB is the joint's
    // place in the world.
    if (!(j.connected == Ref<Rigidbody>(other)) || !j.haveFrames) {
        const Transform& t = own->transform();
        btVector3 axis = ToBt(t.TransformDirection(joint->axis));
        btVector3 second = ToBt(t.TransformDirection(Vector3::up()));
        if (auto* cj = dynamic_cast<CharacterJoint*>(joint)) second = ToBt(t.TransformDirection(cj->swingAxis));
        btTransform world(FrameFromAxes(axis, second), ToBt(t.TransformPoint(joint->anchor)));
        j.frameA = ObjectPose(*a).inverse() * world;
        j.frameB = b ? ObjectPose(*b).inverse() * world : world;
        j.haveFrames = true;
        j.connected = Ref<Rigidbody>(other);
    }
    btRigidBody& bodyA = *a->body;
    btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
    // Bullet wants frames relative to the centre of mass: with com (0,1,0), an unrotated frame at
    // (0,3,0) from the object becomes (0,2,0).
    const btTransform comA(btQuaternion::getIdentity(), ToBt(a->com));
    const btTransform comB(btQuaternion::getIdentity(), b ? ToBt(b->com) : btVector3(0, 0, 0));
    btTransform inA = comA.inverse() * j.frameA;
    btTransform inB = comB.inverse() * j.frameB;
    if (auto* hinge = dynamic_cast<HingeJoint*>(joint)) {
        // A hinge turns about the frame's z axis: rotate the x-axis frame onto z.
        btTransform xToZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
        auto c = std::make_unique<btHingeConstraint>(bodyA, bodyB, inA * xToZ, inB * xToZ);
        if (hinge->useLimits) c->setLimit(hinge->limits.min * Deg2Rad, hinge->limits.max * Deg2Rad);
        j.constraint = std::move(c);
    } else if (auto* cj = dynamic_cast<CharacterJoint*>(joint)) {
        auto c = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, inA, inB);
        // The cone-twist limit is symmetric, so the larger side is taken: low -20 and high 70
        // allow 70 degrees both ways.
        float twist = std::max(std::fabs(cj->lowTwistLimit), std::fabs(cj->highTwistLimit));
        c->setLimit(cj->swing2Limit * Deg2Rad, cj->swing1Limit * Deg2Rad, twist * Deg2Rad);
        j.constraint = std::move(c);
    } else {
        j.constraint = std::make_unique<btFixedConstraint>(bodyA, bodyB, inA, inB);
    }
    world_->addConstraint(j.constraint.get(), !joint->enableCollision);
    // RebuildBody and RemoveBody find the constraint through these lists, so it has to be on the
    // list of each body it holds.
    j.a = a;
    j.b = b;
    a->joints.push_back(&j);
    if (b) b->joints.push_back(&j);
    // Wakes the dynamic ends; a kinematic one keeps its state (asleep while it has no solid).
    bodyA.activate();
    if (b) bodyB.activate();
}

}  // namespace isles::detail
