/*
 * Resolves the Transform behind a contact or ray hit; a ray hit prefers the body's over the
 * collider's, and missing objects give null.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace isles {

Transform* Collision::transform() const { return gameObject ? &gameObject->transform() : nullptr; }

Transform* RaycastHit::transform() const {
    if (rigidbody) return &rigidbody->transform();
    return collider ? &collider->transform() : nullptr;
}

}  // namespace isles
