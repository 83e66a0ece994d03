#pragma once
/// Result of a ray query and the query options shared by every query.
#include <cstdint>

#include "engine/core/Math.h"

namespace isles {

class Collider;
class Rigidbody;
class Transform;

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// Where a ray met a collider.
struct RaycastHit {
    Vector3 point;
    /// Surface normal at the hit, facing the ray's origin side.
    Vector3 normal;
    /// Distance from the ray's origin.
    float distance = 0;
    Collider* collider = nullptr;
    /// The collider's body, or null for static geometry.
    Rigidbody* rigidbody = nullptr;

    /// The body's transform, or the collider's when it has no body.
    Transform* transform() const;
};

}  // namespace isles
