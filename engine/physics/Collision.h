#pragma once
/// What a behaviour receives about a solid contact: the other side and the touching points.
#include <vector>

#include "engine/core/Math.h"

namespace isles {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

/// One point where two colliders touch.
struct ContactPoint {
    /// World position, midway between the two surfaces.
    Vector3 point;
    /// Unit normal pointing from the other collider toward the receiver.
    Vector3 normal;
    /// Signed gap between the surfaces (negative = penetrating).
    float separation = 0;
};

/// A solid contact as seen from one side.
struct Collision {
    /// The other collider.
    Collider* collider = nullptr;
    /// The other collider's body, or null for static geometry.
    Rigidbody* rigidbody = nullptr;
    /// The other body's object, or the other collider's object when it has no body.
    GameObject* gameObject = nullptr;
    /// Velocity of the other side minus the receiver's, taken before the step that made the contact.
    Vector3 relativeVelocity;
    /// Touching points (empty on exit).
    std::vector<ContactPoint> contacts;

    /// Transform of gameObject.
    Transform* transform() const;
};

}  // namespace isles
