/*
 * Static front for the physics world, looked up afresh on every call so no pointer goes stale when
 * the current engine changes. Each function forwards its arguments; without a world, setters do
 * nothing and queries return false or an empty list.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace isles {

Vector3 Physics::gravity() {
    PhysicsWorld* w = PhysicsWorld::Find();
    // Falls back to ordinary downward gravity, so callers get a usable value without a world.
    return w ? w->gravity() : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(Vector3 g) {
    // Without a world the value is dropped, not remembered for one created later.
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->SetGravity(g);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* w = PhysicsWorld::Find();
    return w && w->GetIgnoreLayerCollision(a, b);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Find();
    // The null hit pointer marks a plain yes-or-no query.
    return w && w->Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Find();
    // Without a world the call returns before touching hit, so read it only after true.
    return w && w->Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, uint32_t layerMask) {
    Vector3 d = end - start;
    // The distance between the points limits the ray: (0, 0, 0) to (3, 0, 4) gives a reach of 5.
    return Raycast(start, d, hit, d.magnitude(), layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Find();
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Find();
    return w ? w->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

}  // namespace isles
