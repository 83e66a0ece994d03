#pragma once
/// Base of the joints: ties the Rigidbody on this object to `connectedBody` (or to the world
/// when it is null). The constraint is made at the next fixed step from the poses at that moment,
/// remade when the connected body changes, and removed when either side goes away.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace isles {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct JointRec;
class WorldImpl;
}  // namespace detail

class Joint : public Component {
public:
    ~Joint() override;

    /// The other body, or null for the world.
    Ref<Rigidbody> connectedBody;
    /// Joint position in this object's local space.
    Vector3 anchor{};
    /// Primary axis in this object's local space (hinge axis, twist axis).
    Vector3 axis{1, 0, 0};
    /// Let the two bodies collide with each other.
    bool enableCollision = false;
    /// Force in N beyond which the joint breaks; a broken joint stays broken.
    float breakForce = Mathf::Infinity;

    void OnEnable() override;
    void OnDisable() override;

    /// Whether a constraint currently exists in the world.
    bool active() const;
    /// Whether a force beyond `breakForce` tore the joint.
    bool broken() const { return broken_; }

private:
    friend class detail::WorldImpl;
    PhysicsWorld* world_ = nullptr;
    detail::JointRec* rec_ = nullptr;
    bool broken_ = false;
};

}  // namespace isles
