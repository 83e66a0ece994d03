#pragma once
/// Base of every collider: trigger flag, centre, physic material and the body it belongs to.
/// A collider belongs to the nearest enabled Rigidbody on its object or an ancestor; without
/// one it is static geometry. Colliders register with the current engine's PhysicsWorld while
/// active and enabled, and work as plain data when there is none.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/scene/Component.h"

namespace isles {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct ShapeHolder;
struct ColliderRec;
class WorldImpl;
}  // namespace detail

class Collider : public Component {
public:
    ~Collider() override;

    /// A trigger reports overlaps instead of pushing back.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool value);
    /// Centre of the shape in the object's local space.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 value);

    /// The material shared with other colliders (may be null: the default material).
    const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<PhysicMaterial> material);
    /// This collider's own material: on first use a copy of the shared one named "<name> (Instance)".
    const std::shared_ptr<PhysicMaterial>& material();
    /// Makes the given material this collider's own (no renaming).
    void SetMaterial(std::shared_ptr<PhysicMaterial> material);

    /// The body this collider moves with, or null (static, or no physics world).
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

protected:
    /// Subclasses call this when a size changes so the shape is rebuilt.
    void ShapeChanged();

private:
    friend class detail::WorldImpl;
    /// Builds the collision shape in the collider's own frame (centre excluded) at a world scale.
    virtual void BuildShape(detail::ShapeHolder& out, Vector3 scale) const = 0;
    /// The same build over copies of the inputs, safe to run on another thread; empty where the
    /// shape is too cheap to build ahead.
    virtual std::function<void(detail::ShapeHolder&)> ShapeJob(Vector3 scale) const;
    /// Volume at a scale, weighting the automatic centre of mass.
    virtual float Volume(Vector3 scale) const = 0;
    /// Appends world-space triangles (wound so cross(b - a, c - a) faces outward); default none.
    virtual void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const;

    bool isTrigger_ = false;
    bool ownMaterial_ = false;
    Vector3 center_{};
    std::shared_ptr<PhysicMaterial> sharedMaterial_;
    PhysicsWorld* world_ = nullptr;
    detail::ColliderRec* rec_ = nullptr;
    /// Counts the changes that call for a new shape: a shape built ahead of an older count is stale.
    uint32_t shapeVersion_ = 0;
};

}  // namespace isles
