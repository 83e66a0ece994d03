#pragma once
/// The world's bookkeeping for each registered collider, body, joint and wheel (private).
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Ref.h"

namespace isles {
class Collider;
class Rigidbody;
class Joint;
class WheelCollider;
}  // namespace isles

namespace isles::detail {

struct BodyRec;
struct ColliderRec;

/// A built collision shape and the data it points into.
struct ShapeHolder {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btStridingMeshInterface> mesh;
    std::shared_ptr<const void> keepAlive;
    /// Pose of the shape in the collider's frame (a heightfield is centred on its bounds).
    btTransform offset = btTransform::getIdentity();
};

/// What a Bullet collision object's user pointer leads to.
struct ObjectTag {
    BodyRec* body = nullptr;          // the body it moves with (null: static)
    ColliderRec* collider = nullptr;  // null on a body's own object: resolve by compound child
};

struct ColliderRec {
    Collider* collider = nullptr;
    Ref<Collider> ref;
    uint32_t id = 0;
    BodyRec* body = nullptr;
    ShapeHolder shape;
    Vector3 builtScale{};
    bool shapeDirty = true;
    bool ownerDirty = true;
    bool trigger = false;
    /// Own collision object: static solids and every trigger.
    std::unique_ptr<btCollisionObject> object;
    ObjectTag tag;
    /// Pose relative to the owner body's object frame, unscaled.
    btTransform local = btTransform::getIdentity();
    uint64_t seenVersion = ~0ull;
    int childIndex = -1;
    /// Index in the world's collider list.
    size_t slot = 0;
};

struct JointRec {
    Joint* joint = nullptr;
    Ref<Joint> ref;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    Ref<Rigidbody> connected;  // the connected body the constraint was made for
    /// Joint frames relative to each body's object, fixed when first made for this connected body.
    btTransform frameA = btTransform::getIdentity(), frameB = btTransform::getIdentity();
    bool haveFrames = false;
    std::unique_ptr<btTypedConstraint> constraint;
    bool dirty = true;
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    Ref<Rigidbody> ref;
    uint32_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<ColliderRec*> solids;
    std::vector<ColliderRec*> triggers;
    std::vector<JointRec*> joints;
    ObjectTag tag;
    bool dirty = true;
    bool inWorld = false;
    bool fresh = true;
    int depth = 0;
    // Values last given to Bullet, to notice what game code changed.
    Vector3 com{};
    bool comExplicit = false;
    float mass = 1;
    Vector3 inertia{};
    bool kinematic = false;
    int constraints = 0;
    bool gravity = true;
    Vector3 velocity, angularVelocity;
    uint64_t seenVersion = ~0ull;
    /// Velocity just before the current step (contact relative velocity).
    Vector3 preVelocity;
    /// Velocity just before the previous step: a contact predicted by continuous collision stops
    /// the body one step before the touch is reported.
    Vector3 lastPreVelocity;
};

/// A wheel's last ray, kept while its body sleeps and nothing could change what the ray meets.
struct WheelRay {
    bool kept = false;
    Vector3 from, direction;
    float length = 0;
    uint32_t mask = 0;
    uint64_t staticsVersion = 0;
    RaycastHit hit;
};

struct WheelRec {
    WheelCollider* wheel = nullptr;
    Ref<WheelCollider> ref;
    WheelRay ray;
};

}  // namespace isles::detail
