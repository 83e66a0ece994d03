/*
 * Collects what game code asks of a body and passes its registration to the physics world. The Add
 * methods only sum into fields, one per kind of push, so they work with or without a world; the
 * friend class WorldImpl has access to those sums. OnEnable looks up the world and registers the
 * body, and OnDisable unregisters it and drops the pointer. Turning effects are measured about
 * worldCenterOfMass, in world axes, and the relative variants rotate their vector and then call
 * the world-space ones.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

namespace isles {

// OnDisable clears world_, so a body that was disabled first is not removed a second time here.
Rigidbody::~Rigidbody() {
    if (rec_ && world_) world_->impl().RemoveBody(this);
}

void Rigidbody::OnEnable() {
    world_ = PhysicsWorld::Find();
    if (world_) world_->impl().AddBody(this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->impl().RemoveBody(this);
    // With no world, later sleep requests and parent changes stay local to this object.
    world_ = nullptr;
}

void Rigidbody::OnTransformParentChanged() {
    if (world_) world_->impl().BodyReparented();
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    centerOfMass_ = local;
    comExplicit_ = true;
}

// Only the flag changes; centerOfMass_ keeps its last value until it is written again.
void Rigidbody::ResetCenterOfMass() { comExplicit_ = false; }

Vector3 Rigidbody::worldCenterOfMass() const {
    const Transform& t = transform();
    // Scale is left out: with a scale of 2, a local centre of (0, 1, 0) still lies 1 unit from the
    // position.
    return t.position() + t.rotation() * centerOfMass_;
}

void Rigidbody::SetFreezeRotation(bool value) {
    if (value)
        constraints |= RigidbodyConstraints::FreezeRotation;
    else
        constraints &= ~RigidbodyConstraints::FreezeRotation;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: force_ += force; break;
        // Mass is read at the time of the call: 3 m/s² on a 2 kg body queues 6 N, and a later
        // change of mass does not rescale it.
        case ForceMode::Acceleration: force_ += force * mass; break;
        case ForceMode::Impulse: impulse_ += force; break;
        case ForceMode::VelocityChange: velocityChange_ += force; break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(transform().rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    const Vector3 arm = position - worldCenterOfMass();
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: {
            Vector3 f = mode == ForceMode::Force ? force : force * mass;
            force_ += f;
            // An arm of (1, 0, 0) and a force of (0, 0, 2) give a torque of (0, -2, 0); a force
            // through the centre of mass gives none.
            torque_ += Vector3::Cross(arm, f);
            break;
        }
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: {
            Vector3 j = mode == ForceMode::Impulse ? force : force * mass;
            impulse_ += j;
            angularImpulse_ += Vector3::Cross(arm, j);
            break;
        }
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: torque_ += torque; break;
        // Kept apart from torque_ because turning it into a torque would need the inertia, which
        // is not used here.
        case ForceMode::Acceleration: angularAcceleration_ += torque; break;
        case ForceMode::Impulse: angularImpulse_ += torque; break;
        case ForceMode::VelocityChange: angularVelocityChange_ += torque; break;
    }
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) { AddTorque(transform().rotation() * torque, mode); }

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    return velocity + Vector3::Cross(angularVelocity, worldPoint - worldCenterOfMass());
}

void Rigidbody::MovePosition(Vector3 p) { transform().SetPosition(p); }
void Rigidbody::MoveRotation(Quaternion q) { transform().SetRotation(q); }
Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::Sleep() {
    // A single slot holds the request, so the later of Sleep and WakeUp replaces the earlier one.
    sleepRequest_ = 1;
    if (world_) world_->impl().SleepRequest(this);
}

void Rigidbody::WakeUp() {
    sleepRequest_ = 2;
    if (world_) world_->impl().SleepRequest(this);
}

}  // namespace isles
