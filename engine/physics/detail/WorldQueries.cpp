/*
 * Answers spatial queries on the world: the nearest ray hit, all ray hits, sphere overlaps and the
 * export of unmoving geometry. The entry points call Flush first, so pending registrations are
 * seen. Ray and overlap queries hand Bullet a callback, which is asked about whole objects in
 * needsCollision and then receives hits in addSingleResult. QueryFilter runs at both stages,
 * because one body object can carry several colliders with their own layers. CollectStaticGeometry
 * walks the collider records instead of asking Bullet.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

namespace isles::detail {
namespace {

/// Rays longer than this are cut: float precision ends long before.
constexpr float MaxRayLength = 100000;

/// Which colliders a query accepts.
struct QueryFilter {
    uint32_t layerMask;
    bool triggers;
    const BodyRec* exclude;

    // Coarse test before any shape is tested. An object whose tag names no collider passes here,
    // and Accepts decides once the hit collider is known; an untagged object is refused.
    bool Object(const btCollisionObject* o) const {
        const ObjectTag* t = WorldImpl::TagOf(o);
        if (!t) return false;
        if (exclude && t->body == exclude) return false;
        return !t->collider || Accepts(t->collider);
    }
    // The mask holds one bit per layer: mask 8 lets layer 3 through, as 8 >> 3 is 1. The & 31
    // keeps the shift within the 32 bits.
    bool Accepts(const ColliderRec* rec) const {
        if (!rec || (rec->trigger && !triggers)) return false;
        return (layerMask >> (rec->collider->gameObject().layer & 31)) & 1u;
    }
};

RaycastHit MakeHit(ColliderRec* rec, const btVector3& point, const btVector3& normal, float distance) {
    RaycastHit h;
    h.point = FromBt(point);
    h.normal = FromBt(normal.normalized());
    h.distance = distance;
    h.collider = rec->collider;
    h.rigidbody = rec->body ? rec->body->rb : nullptr;
    return h;
}

// Bullet reports a compound's child index in the triangle field too, so Resolve gets one number
// for both cases; -1 stands for a hit without shape info.
int ShapeIndex(const btCollisionWorld::LocalRayResult& r) {
    return r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
}

class RayCallback : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(QueryFilter filter, btVector3 from, btVector3 to, bool all) : filter_(filter), from_(from), to_(to), all_(all) {}

    // Replaces Bullet's own group and mask test, so only the query's filter decides.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.Object(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderRec* rec = WorldImpl::Resolve(r.m_collisionObject, ShapeIndex(r));
        // A refused hit leaves the fraction as it was, so the ray is not shortened and can still
        // reach a collider behind this one.
        if (!filter_.Accepts(rec)) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                              : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The fraction runs from 0 at from_ to 1 at to_: 0.25 on a 20 unit ray is a hit at
        // distance 5.
        btVector3 point = from_.lerp(to_, r.m_hitFraction);
        float distance = from_.distance(to_) * r.m_hitFraction;
        // The closest fraction is not lowered here, so Bullet keeps reporting hits farther along
        // the ray.
        if (all_) {
            hits.push_back(MakeHit(rec, point, normal, distance));
            m_collisionObject = r.m_collisionObject;
            return m_closestHitFraction;
        }
        // Lowering the fraction lets Bullet skip what lies farther away. On a tie the later report
        // wins, and hits never holds more than one entry in this mode.
        if (r.m_hitFraction <= m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            hits.assign(1, MakeHit(rec, point, normal, distance));
        }
        return m_closestHitFraction;
    }

    std::vector<RaycastHit> hits;

private:
    QueryFilter filter_;
    btVector3 from_, to_;
    bool all_;
};

class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(QueryFilter filter, const btCollisionObject* probe) : filter_(filter), probe_(probe) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.Object(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are near but still apart; zero or a negative distance
        // means touching or overlapping.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the probe as either object of the pair, so the collider is resolved from
        // the other side.
        bool probeFirst = w0->getCollisionObject() == probe_;
        ColliderRec* rec = probeFirst ? WorldImpl::Resolve(w1->getCollisionObject(), index1)
                                      : WorldImpl::Resolve(w0->getCollisionObject(), index0);
        // A collider can touch the sphere at several points, yet it is listed once.
        if (filter_.Accepts(rec) && std::find(found.begin(), found.end(), rec->collider) == found.end())
            found.push_back(rec->collider);
        return 0;
    }
    std::vector<Collider*> found;

private:
    QueryFilter filter_;
    const btCollisionObject* probe_;
};

}  // namespace

bool WorldImpl::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, uint32_t layerMask,
                        QueryTriggerInteraction triggers, const BodyRec* exclude) {
    Flush();
    Vector3 dir = direction.normalized();
    // The negated comparison also turns away a NaN distance. On any false return *hit is left
    // untouched.
    if (dir == Vector3{} || !(maxDistance > 0)) return false;
    // An infinite maxDistance becomes 100000 here, which keeps the end point finite.
    float length = std::min(maxDistance, MaxRayLength);
    bool withTriggers = triggers == QueryTriggerInteraction::Collide ||
                        (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCallback cb({layerMask, withTriggers, exclude}, from, to, false);
    world_->rayTest(from, to, cb);
    if (cb.hits.empty()) return false;
    if (hit) *hit = cb.hits.front();
    return true;
}

std::vector<RaycastHit> WorldImpl::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    Flush();
    Vector3 dir = direction.normalized();
    if (dir == Vector3{} || !(maxDistance > 0)) return {};
    float length = std::min(maxDistance, MaxRayLength);
    bool withTriggers = triggers == QueryTriggerInteraction::Collide ||
                        (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCallback cb({layerMask, withTriggers, nullptr}, from, to, true);
    world_->rayTest(from, to, cb);
    // Bullet's reporting order is not by distance. Hits are not merged by collider, so a mesh can
    // appear once for each triangle crossed.
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return std::move(cb.hits);
}

std::vector<Collider*> WorldImpl::OverlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                               QueryTriggerInteraction triggers) {
    Flush();
    if (!(radius > 0)) return {};
    bool withTriggers = triggers == QueryTriggerInteraction::Collide ||
                        (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    btSphereShape sphere(radius);
    // The probe is never added to the world. It and its shape live on the stack, which is enough
    // because contactTest finishes before they go.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb({layerMask, withTriggers, nullptr}, &probe);
    world_->contactTest(&probe, cb);
    return std::move(cb.found);
}

void WorldImpl::CollectStaticGeometry(std::vector<Vector3>& vertices, std::vector<int>& indices, uint32_t layerMask) {
    Flush();
    for (auto& c : colliders_) {
        if (!c) continue;
        const ColliderRec& rec = *c;
        // Kinematic bodies count as static here; colliders of dynamic bodies and triggers are left
        // out.
        if (rec.trigger || (rec.body && !rec.body->kinematic)) continue;
        if (!((layerMask >> (rec.collider->gameObject().layer & 31)) & 1u)) continue;
        rec.collider->AppendTriangles(vertices, indices);
    }
}

}  // namespace isles::detail
