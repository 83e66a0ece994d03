/*
 * Engine-facing shell around WorldImpl, which it owns and which does the actual work. Most calls
 * pass straight through, but the queriesHitTriggers setting lives on this object and is copied
 * into the implementation before every step, raycast and overlap query. A new entry point that
 * depends on that setting must copy it too.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/Engine.h"

namespace isles {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>()) {}

// Defined here because destroying the unique_ptr needs the full WorldImpl type, which this source
// file includes.
PhysicsWorld::~PhysicsWorld() = default;

// HasCurrent is asked first, so callers outside a running engine get null and must check for it.
PhysicsWorld* PhysicsWorld::Find() { return Engine::HasCurrent() ? Engine::Current().GetSystem<PhysicsWorld>() : nullptr; }

void PhysicsWorld::FixedStep(float dt) {
    // Copied before Step, so queries made on the implementation during the step see the current
    // setting.
    impl_->queriesHitTriggers = queriesHitTriggers;
    impl_->Step(dt);
}

Vector3 PhysicsWorld::gravity() const { return impl_->gravity(); }
void PhysicsWorld::SetGravity(Vector3 g) { impl_->SetGravity(g); }
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) { impl_->IgnoreLayerCollision(a, b, ignore); }
// The implementation answers whether layers collide, the opposite question, hence the negation.
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !impl_->LayersCollide(a, b); }
uint32_t PhysicsWorld::CollisionMask(int layer) const { return impl_->CollisionMask(layer); }

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction triggers) {
    // Refreshed here as well, since the setting may have changed since the last step.
    impl_->queriesHitTriggers = queriesHitTriggers;
    return impl_->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggerInteraction triggers) {
    impl_->queriesHitTriggers = queriesHitTriggers;
    return impl_->RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
    impl_->queriesHitTriggers = queriesHitTriggers;
    return impl_->OverlapSphere(center, radius, layerMask, triggers);
}

void PhysicsWorld::CollectStaticGeometry(std::vector<Vector3>& vertices, std::vector<int>& indices, uint32_t layerMask) {
    impl_->CollectStaticGeometry(vertices, indices, layerMask);
}

void PhysicsWorld::BuildAhead(const std::vector<Collider*>& colliders) { impl_->BuildAhead(colliders); }
size_t PhysicsWorld::shapesBuiltAhead() const { return impl_->shapesBuiltAhead(); }

size_t PhysicsWorld::bodyCount() const { return impl_->bodyCount(); }
size_t PhysicsWorld::colliderCount() const { return impl_->colliderCount(); }

}  // namespace isles
