/*
 * Keeps the records that tie scene components to Bullet objects and brings the Bullet world into
 * line with them. Adding or changing a component mostly sets dirty flags; Flush then finds the
 * owner of each changed collider, rebuilds its shape, rebuilds dirty bodies and finally dirty
 * joints, in that order because each stage uses the one before. A solid collider under a body
 * becomes part of that body's shape, while triggers and colliders without a body get a collision
 * object of their own. Tags on the Bullet objects lead back to the records, which pair filtering,
 * layer checks and contact lookup rely on.
 */
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>
#include <random>

#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/scene/GameObject.h"

namespace isles::detail {
namespace {

bool IsTrigger(const ObjectTag* t) { return t->collider && t->collider->trigger; }

/// Pairs that can never interact are never made: two pieces of static geometry, a body and its
/// own trigger, two solids of which none is dynamic, or a trigger with nothing that has a body.
class StructuralFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* ta = WorldImpl::TagOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        auto* tb = WorldImpl::TagOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!ta || !tb) return true;
        if (ta->body && ta->body == tb->body) return false;
        // A kinematic body is enough for a trigger, so it pairs with a static trigger, yet two
        // static triggers never pair. Solids need a dynamic body on at least one side.
        if (IsTrigger(ta) || IsTrigger(tb)) return ta->body || tb->body;
        return (ta->body && !ta->body->kinematic) || (tb->body && !tb->body->kinematic);
    }
};

/// Checks the layer matrix each step (layers change at run time) before the usual narrow phase.
class LayerDispatcher final : public btCollisionDispatcher {
public:
    LayerDispatcher(btCollisionConfiguration* config, const WorldImpl* world) : btCollisionDispatcher(config), world_(world) {
        setNearCallback(&LayerDispatcher::Near);
    }

    /// Also asked by the continuous-collision sweep, which must not stop a body at a layer it ignores.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return world_->LayersCollide(WorldImpl::LayerOf(a), WorldImpl::LayerOf(b)) && btCollisionDispatcher::needsCollision(a, b);
    }

private:
    static void Near(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
        auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const WorldImpl* w = static_cast<LayerDispatcher&>(dispatcher).world_;
        if (!w->LayersCollide(WorldImpl::LayerOf(a), WorldImpl::LayerOf(b))) {
            // The algorithm kept from earlier steps holds the pair's contact points, so it goes as
            // soon as the layers stop colliding. freeCollisionAlgorithm releases memory without
            // running the destructor, hence the explicit call first. The null pointer lets a new
            // one be made if the layers collide again.
            if (pair.m_algorithm) {
                pair.m_algorithm->~btCollisionAlgorithm();
                dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
                pair.m_algorithm = nullptr;
            }
            return;
        }
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }
    const WorldImpl* world_;
};

/// Surfaces combine by averaging, as scene materials are tuned for.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Friction 0.6 against 0.2 gives 0.4, where Bullet's default would multiply them to 0.12.
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

template <typename T, typename P>
void EraseRecord(std::vector<std::unique_ptr<T>>& list, const P* rec) {
    std::erase_if(list, [rec](const std::unique_ptr<T>& p) { return p.get() == rec; });
}

}  // namespace

WorldImpl::WorldImpl() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<LayerDispatcher>(config_.get(), this);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    filter_ = std::make_unique<StructuralFilter>();
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Bullet then refits the bounds of active objects alone in each step, so code that moves a
    // sleeping one must refit it itself.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(ToBt(gravity_));
    layerMasks_.fill(~0u);
    // These two hooks are globals in Bullet and apply to every world in the process.
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
}

// Takes everything out of the world while it still exists. Joints go first, because
// DestroyConstraint touches the bodies' joint lists. The back pointers are cleared so that
// components which outlive the world do not point at freed records.
WorldImpl::~WorldImpl() {
    contacts_.Clear();
    for (auto& j : joints_) {
        DestroyConstraint(*j);
        j->joint->rec_ = nullptr;
    }
    for (auto& c : colliders_) {
        if (!c) continue;
        if (IsStatic(*c) && c->collider->transform().watcher() == &staticWatch_) c->collider->transform().SetWatcher(nullptr);
        if (c->object) world_->removeCollisionObject(c->object.get());
        c->collider->rec_ = nullptr;
        c->collider->world_ = nullptr;
    }
    for (auto& b : bodies_) {
        RemoveBodyFromWorld(*b);
        b->rb->rec_ = nullptr;
        b->rb->world_ = nullptr;
    }
    for (auto& w : wheels_)
        if (WheelCollider* wc = w.ref.get()) wc->registered_ = false;
}

// The layer is read from the game object on each call, so a change needs no notice. A body's
// object answers with the body's own layer, not that of the collider that was hit; untagged
// objects count as layer 0.
int WorldImpl::LayerOf(const btCollisionObject* object) {
    const ObjectTag* t = TagOf(object);
    if (!t) return 0;
    if (t->collider) return t->collider->collider->gameObject().layer;
    return t->body ? t->body->rb->gameObject().layer : 0;
}

// Turns a Bullet object and child index into a collider. An object owned by one collider ignores
// the index; a compound needs it in range, so -1 gives null; a body with one direct shape answers
// with its sole solid.
ColliderRec* WorldImpl::Resolve(const btCollisionObject* object, int index) {
    const ObjectTag* t = TagOf(object);
    if (!t) return nullptr;
    if (t->collider) return t->collider;
    BodyRec* body = t->body;
    if (!body || body->solids.empty()) return nullptr;
    if (body->compound) return (index >= 0 && index < int(body->solids.size())) ? body->solids[index] : nullptr;
    return body->solids.front();
}

ColliderRec* WorldImpl::FindCollider(const Collider* c) const { return c->rec_; }

// ---- registration --------------------------------------------------------------------------

void WorldImpl::AddCollider(Collider* c) {
    if (c->rec_) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = c;
    rec->ref = Ref<Collider>(c);
    rec->id = nextId_++;
    rec->trigger = c->isTrigger();
    rec->tag.collider = rec.get();
    rec->slot = colliders_.size();
    c->rec_ = rec.get();
    colliders_.push_back(std::move(rec));
    structureDirty_ = true;
}

void WorldImpl::RemoveCollider(Collider* c) {
    ColliderRec* rec = c->rec_;
    if (!rec) return;
    contacts_.Forget(rec);
    BodyRec* owner = rec->body;
    Detach(*rec);
    c->rec_ = nullptr;
    // An empty slot keeps the slots of the others valid. In a list of 10 the sixth hole triggers
    // the squeeze, since 6 > 5, and the survivors are numbered afresh.
    colliders_[rec->slot].reset();
    // Squeeze the holes out once they are half the list: amortised O(1) per removal, order kept.
    if (++colliderHoles_ > colliders_.size() / 2) {
        std::erase(colliders_, nullptr);
        for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->slot = i;
        colliderHoles_ = 0;
    }
    // The body that lost the collider is rebuilt now, so no shape outlives its collider.
    if (owner && owner->dirty && owner->body) RebuildBody(*owner);
}

void WorldImpl::ColliderChanged(Collider* c) {
    ColliderRec* rec = c->rec_;
    if (!rec) return;
    // A switch between solid and trigger ends contacts of the old kind at once; shape and
    // attachment wait for Flush, which also updates rec->trigger.
    if (rec->trigger != c->isTrigger()) contacts_.Forget(rec);
    rec->shapeDirty = true;
    rec->ownerDirty = true;
    structureDirty_ = true;
}

void WorldImpl::AddBody(Rigidbody* rb) {
    if (rb->rec_) return;
    auto rec = std::make_unique<BodyRec>();
    rec->rb = rb;
    rec->ref = Ref<Rigidbody>(rb);
    rec->id = nextId_++;
    rec->tag.body = rec.get();
    rb->rec_ = rec.get();
    bodies_.push_back(std::move(rec));
    structureDirty_ = true;
    depthsDirty_ = true;
}

void WorldImpl::RemoveBody(Rigidbody* rb) {
    BodyRec* rec = rb->rec_;
    if (!rec) return;
    // DestroyConstraint takes each joint off this list, so walk a copy: a joint left behind
    // would keep a constraint on the freed body.
    const std::vector<JointRec*> joints = rec->joints;
    for (JointRec* j : joints) {
        DestroyConstraint(*j);
        j->dirty = true;
    }
    for (auto& j : joints_) {
        if (j->a == rec) j->a = nullptr;
        if (j->b == rec) j->b = nullptr;
    }
    RemoveBodyFromWorld(*rec);
    // The colliders can outlive the body: marked ownerDirty, they go at the next Flush to a body
    // further up or stand without one.
    for (ColliderRec* c : rec->solids) {
        c->body = nullptr;
        c->tag.body = nullptr;
        c->ownerDirty = true;
    }
    for (ColliderRec* c : rec->triggers) {
        contacts_.Forget(c);
        if (c->object) world_->removeCollisionObject(c->object.get());
        c->object.reset();
        c->body = nullptr;
        c->tag.body = nullptr;
        c->ownerDirty = true;
    }
    for (ColliderRec* c : rec->solids) contacts_.Forget(c);
    rb->rec_ = nullptr;
    // writeOrder_ holds raw pointers, so the record leaves it before it is freed.
    std::erase(writeOrder_, rec);
    EraseRecord(bodies_, rec);
    structureDirty_ = true;
    depthsDirty_ = true;
}

void WorldImpl::AddJoint(Joint* j) {
    if (j->rec_) return;
    auto rec = std::make_unique<JointRec>();
    rec->joint = j;
    rec->ref = Ref<Joint>(j);
    j->rec_ = rec.get();
    joints_.push_back(std::move(rec));
    structureDirty_ = true;
}

void WorldImpl::RemoveJoint(Joint* j) {
    JointRec* rec = j->rec_;
    if (!rec) return;
    DestroyConstraint(*rec);
    j->rec_ = nullptr;
    EraseRecord(joints_, rec);
}

void WorldImpl::AddWheel(WheelCollider* w) {
    wheels_.push_back({w, Ref<WheelCollider>(w)});
    w->registered_ = true;
}

void WorldImpl::RemoveWheel(WheelCollider* w) {
    std::erase_if(wheels_, [w](const WheelRec& r) { return r.wheel == w; });
    w->registered_ = false;
}

void WorldImpl::SleepRequest(Rigidbody* rb) {
    BodyRec* rec = rb->rec_;
    // The request stays pending when it cannot be met yet; RebuildBody picks up a pending sleep
    // once the body has joined the world.
    if (!rec || !rec->body || !rec->inWorld || rec->kinematic) return;
    if (rb->sleepRequest_ == 1) {
        rec->body->setActivationState(ISLAND_SLEEPING);
        rec->body->setLinearVelocity(btVector3(0, 0, 0));
        rec->body->setAngularVelocity(btVector3(0, 0, 0));
        rb->velocity = rb->angularVelocity = rec->velocity = rec->angularVelocity = Vector3{};
        rb->sleeping_ = true;
    } else if (rb->sleepRequest_ == 2) {
        rec->body->activate(true);
        rb->sleeping_ = false;
    }
    rb->sleepRequest_ = 0;
}

void WorldImpl::SetGravity(Vector3 g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    for (auto& b : bodies_)
        if (b->body && !b->gravity) b->body->setGravity(btVector3(0, 0, 0));
}

void WorldImpl::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Debug::LogErrorf("IgnoreLayerCollision: layers {} and {} must be within 0..31", a, b);
        return;
    }
    // Both masks are written so that the order of the two layers does not matter: ignoring 3 and 5
    // clears bit 5 of mask 3 and bit 3 of mask 5.
    if (ignore) {
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    } else {
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    }
}

// ---- structure -----------------------------------------------------------------------------

BodyRec* WorldImpl::ResolveOwner(const Collider* c) const {
    // Starts at the collider's own object and goes up, so the nearest body wins. Bodies without a
    // record are passed over.
    for (Transform* t = &c->transform(); t; t = t->parent())
        for (auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->rec_) return rb->rec_;
    return nullptr;
}

// Several colliders may share one transform, so the watcher stays as long as one of them is
// static. When none is, a watcher set by other code is left alone.
void WorldImpl::RewatchStatic(Transform& transform) {
    bool carries = false;
    for (auto& comp : transform.gameObject().components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && Holds(c->rec_))
            carries = carries || IsStatic(*c->rec_);
    if (carries)
        transform.SetWatcher(&staticWatch_);
    else if (transform.watcher() == &staticWatch_)
        transform.SetWatcher(nullptr);
}

void WorldImpl::Detach(ColliderRec& rec) {
    if (rec.object) {
        const bool wasStatic = IsStatic(rec);
        world_->removeCollisionObject(rec.object.get());
        rec.object.reset();
        if (wasStatic) RewatchStatic(rec.collider->transform());
    }
    if (BodyRec* b = rec.body) {
        std::erase(b->solids, &rec);
        std::erase(b->triggers, &rec);
        // A solid's shape is still part of the body's Bullet shape here, so the body must be
        // rebuilt before the next step; Flush and RemoveCollider do that.
        b->dirty = true;
        structureDirty_ = true;
    }
    rec.body = nullptr;
    rec.tag.body = nullptr;
    rec.childIndex = -1;
}

// Expects a detached record with its shape built and rec.trigger up to date. A solid with an owner
// gets no object here, as RebuildBody puts its shape into the body. Otherwise the object is
// kinematic under a body and static without one.
void WorldImpl::Attach(ColliderRec& rec, BodyRec* owner) {
    rec.body = owner;
    rec.tag.body = owner;
    rec.seenVersion = ~0ull;
    if (owner && !rec.trigger) {
        owner->solids.push_back(&rec);
        owner->dirty = true;
        return;
    }
    if (owner) owner->triggers.push_back(&rec);
    rec.object = std::make_unique<btCollisionObject>();
    rec.object->setCollisionShape(rec.shape.shape.get());
    rec.object->setUserPointer(&rec.tag);
    int flags = rec.object->getCollisionFlags();
    if (rec.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    rec.object->setCollisionFlags(flags);
    const auto& mat = rec.collider->sharedMaterial();
    rec.object->setFriction(mat ? mat->dynamicFriction : 0.6f);
    rec.object->setRestitution(mat ? mat->bounciness : 0);
    // Placed before it is added, so the broadphase gets the right bounds from the start.
    PlaceOwnObject(rec);
    world_->addCollisionObject(rec.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    rec.object->setActivationState(owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (!owner) rec.collider->transform().SetWatcher(&staticWatch_);
}

void WorldImpl::RebuildShape(ColliderRec& rec, Vector3 scale) {
    rec.shape = ShapeHolder{};
    rec.collider->BuildShape(rec.shape, scale);
    // A collider that yields no shape gets an empty one, so Attach and RebuildBody have a shape to
    // hand to Bullet.
    if (!rec.shape.shape) rec.shape.shape = std::make_unique<btEmptyShape>();
    rec.builtScale = scale;
    rec.shapeDirty = false;
}

// Pose of the game object itself, without scale and not shifted to the centre of mass; the scale
// is passed to BuildShape instead.
btTransform WorldImpl::ObjectPose(const BodyRec& body) const {
    const Transform& t = body.rb->transform();
    return ToBt(t.position(), t.rotation());
}

void WorldImpl::Flush() {
    if (!structureDirty_) return;
    // Cleared before the work, because Detach and RebuildBody may raise it again and that request
    // must not be lost.
    structureDirty_ = false;
    // New bodies take over the colliders below them.
    for (auto& b : bodies_) {
        if (!b->fresh) continue;
        b->fresh = false;
        b->dirty = true;
        for (Collider* c : b->rb->gameObject().GetComponentsInChildren<Collider>())
            if (c->rec_) c->rec_->ownerDirty = true;
    }
    // Bullet's tree degenerates into a list when leaves arrive in spatial order (a map loaded
    // object after object along a road), making every insertion walk all earlier leaves. A fixed
    // shuffle keeps the tree shallow and the result the same from run to run.
    std::vector<ColliderRec*> pending;
    for (auto& c : colliders_)
        if (c && c->ownerDirty) pending.push_back(c.get());
    std::shuffle(pending.begin(), pending.end(), std::minstd_rand(pending.size()));
    for (ColliderRec* c : pending) {
        ColliderRec& rec = *c;
        rec.ownerDirty = false;
        BodyRec* owner = ResolveOwner(rec.collider);
        bool trigger = rec.collider->isTrigger();
        Vector3 scale = rec.collider->transform().lossyScale();
        // The last test catches a solid whose body was removed: owner and rec.body are both null
        // and look unchanged, but without an object it would be missing from the world.
        if (owner == rec.body && trigger == rec.trigger && !rec.shapeDirty && scale == rec.builtScale &&
            (rec.object || owner))
            continue;
        // Detach comes first because the old object still points at the shape that RebuildShape
        // frees.
        Detach(rec);
        rec.trigger = trigger;
        RebuildShape(rec, scale);
        Attach(rec, owner);
    }
    for (auto& b : bodies_)
        if (b->dirty) RebuildBody(*b);
    if (depthsDirty_) ComputeDepths();
    // Joints come last, as BuildConstraint gives up on a body that is not yet in the world. Such a
    // joint stays dirty.
    for (auto& j : joints_)
        if (j->dirty) BuildConstraint(*j);
}

void WorldImpl::ComputeDepths() {
    writeOrder_.clear();
    for (auto& b : bodies_) {
        b->depth = 0;
        // A root has depth 0 and its child 1, so ancestors come before descendants in writeOrder_;
        // bodies of equal depth keep the order they were added in.
        for (Transform* t = b->rb->transform().parent(); t; t = t->parent()) ++b->depth;
        writeOrder_.push_back(b.get());
    }
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(), [](BodyRec* x, BodyRec* y) { return x->depth < y->depth; });
    depthsDirty_ = false;
}

// The centre goes through the full transform, while position and rotation alone make up the pose;
// shape.offset then leads from the collider's frame to the shape's.
btTransform WorldImpl::ColliderPose(const ColliderRec& rec) {
    const Transform& t = rec.collider->transform();
    return ToBt(t.TransformPoint(rec.collider->center()), t.rotation()) * rec.shape.offset;
}

void WorldImpl::PlaceOwnObject(ColliderRec& rec) {
    const Transform& t = rec.collider->transform();
    btTransform pose = ColliderPose(rec);
    if (rec.body) {
        // Triggers on a body sit at their pose relative to the body's object.
        const Transform& bt = rec.body->rb->transform();
        btTransform objectPose = ToBt(bt.position(), bt.rotation());
        rec.local = objectPose.inverse() * pose;
    }
    rec.object->setWorldTransform(pose);
    rec.object->setInterpolationWorldTransform(pose);
    rec.seenVersion = t.version();
}

}  // namespace isles::detail
