#pragma once
/// The Bullet side of a PhysicsWorld (private to engine/physics): the records of every
/// registered component, their collision objects, the step and the queries.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <future>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/RaycastHit.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/CountingPairCache.h"
#include "engine/physics/detail/Records.h"
#include "engine/scene/Transform.h"

namespace isles {
class PhysicsWorld;
}

namespace isles::detail {

class WorldImpl {
public:
    WorldImpl();
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    // Registration, called by the components.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    /// A collider's shape, trigger flag or material changed.
    void ColliderChanged(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void AddJoint(Joint* j);
    void RemoveJoint(Joint* j);
    void AddWheel(WheelCollider* w);
    void RemoveWheel(WheelCollider* w);
    void SleepRequest(Rigidbody* rb);
    /// A body moved in the hierarchy: its write-back order changes.
    void BodyReparented() { depthsDirty_ = structureDirty_ = true; }

    /// One fixed step: sync in, simulate, write back, send events.
    void Step(float dt);
    /// Applies pending registrations so queries see them.
    void Flush();
    /// Starts worker builds of the mesh and terrain shapes of colliders without one (WorldAhead.cpp).
    void BuildAhead(const std::vector<Collider*>& colliders);
    size_t shapesBuiltAhead() const { return ahead_.size(); }

    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 g);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const { return (layerMasks_[a & 31] >> (b & 31)) & 1u; }
    uint32_t CollisionMask(int layer) const { return layerMasks_[layer & 31]; }
    bool queriesHitTriggers = true;

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, uint32_t layerMask,
                 QueryTriggerInteraction triggers, const BodyRec* exclude = nullptr);
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                       QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, uint32_t layerMask, QueryTriggerInteraction triggers);
    void CollectStaticGeometry(std::vector<Vector3>& vertices, std::vector<int>& indices, uint32_t layerMask);

    /// The collider behind a collision object and a compound child or triangle index.
    static ColliderRec* Resolve(const btCollisionObject* object, int index);
    static const ObjectTag* TagOf(const btCollisionObject* object) {
        return static_cast<const ObjectTag*>(object->getUserPointer());
    }
    /// Layer of a collision object's collider (body objects: the body's object).
    static int LayerOf(const btCollisionObject* object);
    /// World pose of a collider's shape.
    static btTransform ColliderPose(const ColliderRec& rec);

    size_t bodyCount() const { return bodies_.size(); }
    size_t colliderCount() const { return colliders_.size() - colliderHoles_; }
    btDiscreteDynamicsWorld& world() { return *world_; }
    /// Hands the collider component behind a record (for the contact tracker).
    static Collider* ComponentOf(const ColliderRec* rec) { return rec ? rec->collider : nullptr; }

private:
    friend class ContactTracker;
    ColliderRec* FindCollider(const Collider* c) const;
    BodyRec* ResolveOwner(const Collider* c) const;
    void Detach(ColliderRec& rec);
    void Attach(ColliderRec& rec, BodyRec* owner);
    void RebuildShape(ColliderRec& rec, Vector3 scale);
    /// Moves a shape built ahead for this collider at this scale into `out`; false when there
    /// is none or it is stale (WorldAhead.cpp).
    bool TakeShapeBuiltAhead(const Collider* c, Vector3 scale, ShapeHolder& out);
    void RebuildBody(BodyRec& body);
    void PlaceOwnObject(ColliderRec& rec);
    void RemoveBodyFromWorld(BodyRec& body);
    void DestroyConstraint(JointRec& j);
    void BuildConstraint(JointRec& j);
    void ComputeDepths();
    btTransform ObjectPose(const BodyRec& body) const;

    // Step phases (WorldStep.cpp).
    void SyncStatics();
    void SyncBody(BodyRec& body, float dt);
    void ApplyForces(BodyRec& body, float dt);
    void SyncTriggers(BodyRec& body);
    void RestTriggers(BodyRec& body);
    void WriteBack();
    void SimulateWheels(float dt);  // WheelSolver.cpp
    /// A wheel's ground ray: its kept one while that still holds, else cast anew.
    bool WheelRaycast(WheelRec& rec, const BodyRec& body, Vector3 from, Vector3 direction, float length, uint32_t mask,
                      RaycastHit* hit);
    /// Whether an object that moved lately (the broadphase's moving set) may cross a segment.
    bool MovingObjectNear(Vector3 from, Vector3 to, const BodyRec* own) const;

    /// Collects the transforms of static colliders that moved, for SyncStatics.
    struct StaticWatch final : TransformWatcher {
        std::vector<Ref<Transform>> moved;  // in the order they first moved, so steps replay alike
        std::unordered_map<const Transform*, size_t> queued;
        void TransformMoved(Transform& transform) override {
            auto [it, fresh] = queued.try_emplace(&transform, moved.size());
            if (!fresh && moved[it->second].get() == &transform) return;
            it->second = moved.size();
            moved.emplace_back(transform);
        }
    };
    /// Watches a transform while it carries a static collider of this world.
    void RewatchStatic(Transform& transform);
    static bool IsStatic(const ColliderRec& rec) { return rec.object && !rec.body; }
    bool Holds(const ColliderRec* rec) const { return rec && rec->slot < colliders_.size() && colliders_[rec->slot].get() == rec; }

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<CountingPairCache> pairCache_;  // outlives the broadphase that uses it
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<std::unique_ptr<ColliderRec>> colliders_;  // null where removed, until compacted
    size_t colliderHoles_ = 0;
    StaticWatch staticWatch_;
    std::vector<std::unique_ptr<BodyRec>> bodies_;
    std::vector<std::unique_ptr<JointRec>> joints_;
    std::vector<WheelRec> wheels_;
    std::vector<BodyRec*> writeOrder_;
    /// Counts changes to solid static colliders: added, removed or moved.
    uint64_t staticsVersion_ = 0;
    bool structureDirty_ = false;
    bool depthsDirty_ = true;
    uint32_t nextId_ = 1;
    Vector3 gravity_{0, -9.81f, 0};
    std::array<uint32_t, 32> layerMasks_{};
    ContactTracker contacts_;

    /// A shape being built (or built) on a worker before its collider registers.
    struct AheadShape {
        Ref<Collider> ref;
        Vector3 scale;
        uint32_t shapeVersion = 0;
        std::future<ShapeHolder> shape;
    };
    std::unordered_map<const Collider*, AheadShape> ahead_;
};

}  // namespace isles::detail
