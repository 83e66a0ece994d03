#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

namespace isles::detail {
namespace {

bool NonZero(Vector3 v) { return v.x != 0 || v.y != 0 || v.z != 0; }

bool SamePose(const btTransform& a, const btTransform& b) {
    return a.getOrigin().distance2(b.getOrigin()) < 1e-12f && a.getRotation().dot(b.getRotation()) > 1 - 1e-9f;
}

}  // namespace

void WorldImpl::Step(float dt) {
    for (auto& j : joints_)
        if (!(j->connected == j->joint->connectedBody) && (j->constraint || j->haveFrames)) {
            DestroyConstraint(*j);
            j->haveFrames = false;
            j->dirty = true;
            structureDirty_ = true;
        }
    Flush();
    SyncStatics();
    for (auto& b : bodies_) SyncBody(*b, dt);
    Flush();
    SimulateWheels(dt);
    for (auto& b : bodies_) {
        ApplyForces(*b, dt);
        RestTriggers(*b);
        b->lastPreVelocity = b->preVelocity;
        b->preVelocity = b->inWorld ? FromBt(b->body->getLinearVelocity()) : Vector3{};
    }
    // Bullet breaks a constraint on the impulse of one step.
    for (auto& j : joints_)
        if (j->constraint && std::isfinite(j->joint->breakForce)) j->constraint->setBreakingImpulseThreshold(j->joint->breakForce * dt);
    world_->stepSimulation(dt, 0);
    for (auto& j : joints_)
        if (j->constraint && !j->constraint->isEnabled()) {
            j->joint->broken_ = true;
            DestroyConstraint(*j);
        }
    WriteBack();
    contacts_.Update(*dispatcher_);
}

void WorldImpl::SyncStatics() {
    // Only the statics whose transforms moved since the last step.
    std::vector<Ref<Transform>> moved;
    moved.swap(staticWatch_.moved);
    staticWatch_.queued.clear();
    for (const Ref<Transform>& ref : moved) {
        Transform* t = ref.get();
        if (!t) continue;
        for (auto& comp : t->gameObject().components()) {
            auto* collider = dynamic_cast<Collider*>(comp.get());
            if (!collider || !Holds(collider->rec_)) continue;
            ColliderRec& rec = *collider->rec_;
            if (!IsStatic(rec) || t->version() == rec.seenVersion) continue;
            if (t->lossyScale() != rec.builtScale || ResolveOwner(rec.collider)) {
                rec.ownerDirty = true;
                structureDirty_ = true;
                continue;
            }
            PlaceOwnObject(rec);
            world_->updateSingleAabb(rec.object.get());
            if (!rec.trigger) ++staticsVersion_;
        }
    }
}

void WorldImpl::SyncBody(BodyRec& b, float dt) {
    if (!b.inWorld) return;
    Rigidbody& rb = *b.rb;
    if (rb.isKinematic != b.kinematic || rb.constraints != b.constraints) {
        rb.velocity = rb.angularVelocity = Vector3{};
        RebuildBody(b);
    }
    btRigidBody& body = *b.body;
    const Transform& t = rb.transform();

    // Colliders on child objects: a moved child moves its shape; a re-parented one may change owner.
    bool rebuild = false;
    auto checkChild = [&](ColliderRec* s) {
        const Transform& ct = s->collider->transform();
        if (&ct == &t || ct.version() == s->seenVersion) return;
        s->seenVersion = ct.version();
        if (ResolveOwner(s->collider) != &b || ct.lossyScale() != s->builtScale) {
            s->ownerDirty = true;
            structureDirty_ = true;
            return;
        }
        btTransform local = ObjectPose(b).inverse() * ColliderPose(*s);
        if (SamePose(local, s->local)) return;
        s->local = local;
        if (s->trigger) return;
        if (b.compound && s->childIndex >= 0) {
            btTransform fromCom(btQuaternion::getIdentity(), -ToBt(b.com));
            b.compound->updateChildTransform(s->childIndex, fromCom * local, true);
        } else {
            rebuild = true;
        }
    };
    for (ColliderRec* s : b.solids) checkChild(s);
    for (ColliderRec* s : b.triggers) checkChild(s);

    const bool comChanged = rb.comExplicit_ != b.comExplicit || (rb.comExplicit_ && rb.centerOfMass_ != b.com);
    if (rebuild || (comChanged && (!b.compound || !rb.comExplicit_))) {
        RebuildBody(b);
    } else if (comChanged) {
        // Shift the children so the body's origin stays at the centre of mass, keeping the object's pose.
        Vector3 com = rb.comExplicit_ ? rb.centerOfMass_ : b.com;
        const btTransform fromCom(btQuaternion::getIdentity(), -ToBt(com));
        for (ColliderRec* s : b.solids) b.compound->updateChildTransform(s->childIndex, fromCom * s->local, false);
        b.compound->recalculateLocalAabb();
        b.com = com;
        b.comExplicit = rb.comExplicit_;
        rb.centerOfMass_ = com;
        b.seenVersion = ~0ull;  // re-place below
    }
    if ((rb.mass != b.mass || rb.inertiaTensor != b.inertia) && !b.kinematic) {
        const float mass = rb.mass > 1e-7f ? rb.mass : 1e-7f;
        btVector3 inertia(1, 1, 1);
        if (rb.inertiaTensor != Vector3{})
            inertia = ToBt(rb.inertiaTensor);
        else if (b.solids.empty())
            inertia *= mass * 0.1f;
        else
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
        b.mass = rb.mass;
        b.inertia = rb.inertiaTensor;
    }

    const btTransform comPose(btQuaternion::getIdentity(), ToBt(b.com));
    if (b.kinematic) {
        // Bullet derives the kinematic velocity from the move, so it pushes what it meets. It
        // measures only awake bodies; one asleep for want of a solid is measured here, so its
        // velocity still follows its moves (a ragdoll starts with its bones' motion).
        body.setWorldTransform(ObjectPose(b) * comPose);
        if (body.getActivationState() == ISLAND_SLEEPING) body.saveKinematicState(dt);
    } else if (t.version() != b.seenVersion) {
        const btTransform pose = ObjectPose(b) * comPose;
        if (!SamePose(pose, body.getWorldTransform())) {
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            body.updateInertiaTensor();
            body.activate(true);
            world_->updateSingleAabb(&body);
        }
    }
    b.seenVersion = t.version();

    if (!b.kinematic) {
        if (rb.velocity != b.velocity) {
            body.setLinearVelocity(ToBt(rb.velocity));
            body.activate(true);
        }
        if (rb.angularVelocity != b.angularVelocity) {
            body.setAngularVelocity(ToBt(rb.angularVelocity));
            body.activate(true);
        }
    }
    if (rb.useGravity != b.gravity) {
        body.setFlags(rb.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(rb.useGravity && !b.kinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
        b.gravity = rb.useGravity;
        body.activate(true);
    }
    SyncTriggers(b);
}

void WorldImpl::SyncTriggers(BodyRec& b) {
    if (b.triggers.empty()) return;
    const btTransform objectPose = ObjectPose(b);
    for (ColliderRec* t : b.triggers) t->object->setWorldTransform(objectPose * t->local);
}

void WorldImpl::RestTriggers(BodyRec& b) {
    if (b.triggers.empty() || !b.inWorld || b.kinematic) return;
    // A sleeping body's triggers sleep with it: they stop meeting the ground and other sleepers
    // every step (their contacts stand as they were), and anything that moves into them still meets them.
    const int state = b.body->isActive() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING;
    for (ColliderRec* t : b.triggers)
        if (t->object->getActivationState() != state) t->object->forceActivationState(state);
}

void WorldImpl::ApplyForces(BodyRec& b, float dt) {
    Rigidbody& rb = *b.rb;
    const bool pushed = NonZero(rb.force_) || NonZero(rb.torque_) || NonZero(rb.impulse_) || NonZero(rb.angularImpulse_) ||
                        NonZero(rb.velocityChange_) || NonZero(rb.angularVelocityChange_) || NonZero(rb.angularAcceleration_);
    if (b.inWorld && !b.kinematic) {
        btRigidBody& body = *b.body;
        // A push wakes a sleeping body; an awake one rests by its own motion, so a script that adds
        // a force every step (downforce, its own gravity) no longer holds a standing body awake.
        if (pushed && !body.isActive()) body.activate(true);
        if (body.isActive()) {
            btVector3 v = body.getLinearVelocity() + ToBt(rb.impulse_) * body.getInvMass() + ToBt(rb.velocityChange_);
            btVector3 w = body.getAngularVelocity() + body.getInvInertiaTensorWorld() * ToBt(rb.angularImpulse_) +
                          ToBt(rb.angularVelocityChange_) + ToBt(rb.angularAcceleration_) * dt;
            // Implicit damping of the velocity after this step's forces: v' = (v + a dt) / (1 + drag dt),
            // stable for any drag value and settling at a / drag.
            const float k = rb.drag > 0 ? 1.f / (1.f + rb.drag * dt) : 1.f;
            const float ka = rb.angularDrag > 0 ? 1.f / (1.f + rb.angularDrag * dt) : 1.f;
            body.setLinearVelocity(v * k * body.getLinearFactor());
            body.setAngularVelocity(w * ka * body.getAngularFactor());
            const btVector3 force = body.getTotalForce() + ToBt(rb.force_);
            const btVector3 torque = body.getTotalTorque() + ToBt(rb.torque_);
            body.clearForces();
            body.applyCentralForce(force * k);
            body.applyTorque(torque * ka);
            body.setGravity(b.gravity ? ToBt(gravity_) * k : btVector3(0, 0, 0));
        }
    }
    rb.force_ = rb.torque_ = rb.impulse_ = rb.angularImpulse_ = Vector3{};
    rb.velocityChange_ = rb.angularVelocityChange_ = rb.angularAcceleration_ = Vector3{};
}

void WorldImpl::WriteBack() {
    for (BodyRec* b : writeOrder_) {
        if (!b->inWorld) continue;
        Rigidbody& rb = *b->rb;
        btRigidBody& body = *b->body;
        if (!b->kinematic) {
            btVector3 w = body.getAngularVelocity();
            const float maxW = rb.maxAngularVelocity > 0 ? rb.maxAngularVelocity : 0;
            if (w.length2() > maxW * maxW) {
                w *= maxW / w.length();
                body.setAngularVelocity(w);
            }
        }
        rb.velocity = b->velocity = FromBt(body.getLinearVelocity());
        rb.angularVelocity = b->angularVelocity = FromBt(body.getAngularVelocity());
        rb.sleeping_ = !b->kinematic && !body.isActive();
        if (b->kinematic || rb.sleeping_) continue;
        const btTransform pose = body.getWorldTransform() * btTransform(btQuaternion::getIdentity(), -ToBt(b->com));
        rb.transform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    }
    // Writing a body moves everything below it: remember the versions once all are written.
    for (BodyRec* b : writeOrder_) {
        b->seenVersion = b->rb->transform().version();
        for (ColliderRec* s : b->solids) s->seenVersion = s->collider->transform().version();
        for (ColliderRec* s : b->triggers) s->seenVersion = s->collider->transform().version();
    }
}

}  // namespace isles::detail
