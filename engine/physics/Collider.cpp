/*
 * Keeps a collider's settings and tells the physics world when they change. Enabling finds the
 * world and registers; disabling or destruction unregisters. Setters funnel into ShapeChanged,
 * which bumps the version even when no world is present.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

namespace isles {

Collider::~Collider() {
    if (rec_ && world_) world_->impl().RemoveCollider(this);
}

void Collider::SetTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ShapeChanged();
}

void Collider::SetCenter(Vector3 value) {
    if (center_ == value) return;
    center_ = value;
    ShapeChanged();
}

void Collider::SetSharedMaterial(std::shared_ptr<PhysicMaterial> material) {
    sharedMaterial_ = std::move(material);
    // Marks the material as shared again, so the next material() call makes a fresh copy.
    ownMaterial_ = false;
    ShapeChanged();
}

const std::shared_ptr<PhysicMaterial>& Collider::material() {
    if (!ownMaterial_) {
        // Copying keeps edits made through the result away from other colliders; with no shared
        // material the copy starts from defaults.
        auto copy = std::make_shared<PhysicMaterial>(sharedMaterial_ ? *sharedMaterial_ : PhysicMaterial{});
        copy->name += " (Instance)";
        sharedMaterial_ = std::move(copy);
        ownMaterial_ = true;
    }
    return sharedMaterial_;
}

void Collider::SetMaterial(std::shared_ptr<PhysicMaterial> material) {
    sharedMaterial_ = std::move(material);
    ownMaterial_ = true;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    // The record's body is trusted only while its owner is not marked dirty; otherwise the
    // hierarchy is searched upward.
    if (rec_ && !rec_->ownerDirty) return rec_->body ? rec_->body->rb : nullptr;
    // Nearest wins, starting with this object; without a world, even a disabled Rigidbody counts.
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && (!world_ || rb->isActiveAndEnabled())) return rb;
    return nullptr;
}

void Collider::OnEnable() {
    world_ = PhysicsWorld::Find();
    if (world_) world_->impl().AddCollider(this);
}

void Collider::OnDisable() {
    if (world_) world_->impl().RemoveCollider(this);
    // Cleared last, because unregistering goes through this pointer.
    world_ = nullptr;
}

void Collider::OnTransformParentChanged() {
    if (world_) world_->impl().ColliderChanged(this);
}

void Collider::ShapeChanged() {
    ++shapeVersion_;
    if (world_) world_->impl().ColliderChanged(this);
}

void Collider::AppendTriangles(std::vector<Vector3>&, std::vector<int>&) const {}

std::function<void(detail::ShapeHolder&)> Collider::ShapeJob(Vector3) const { return {}; }

}  // namespace isles
