/*
 * Answers queries about a wheel from its settings and the state kept in its fields, and registers
 * the wheel with the physics world while it is enabled. The contact and the pose both depend on
 * grounded_, which OnDisable clears so that a disabled wheel reports no ground.
 */
#include "engine/physics/WheelCollider.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

namespace isles {

// With the default curve, a slip of 0.6 lies halfway between 0.4 and 0.8 and gives 0.75; the sign
// of the slip is ignored.
float WheelFrictionCurve::Evaluate(float slip) const {
    float s = std::fabs(slip);
    float value;
    if (s <= extremumSlip)
        value = extremumSlip > 0 ? extremumValue * s / extremumSlip : extremumValue;
    else if (s < asymptoteSlip)
        value = extremumValue + (asymptoteValue - extremumValue) * (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    else
        value = asymptoteValue;
    return value * stiffness;
}

WheelCollider::~WheelCollider() {
    if (registered_ && world_) world_->impl().RemoveWheel(this);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    hit.collider = hitCollider_.get();
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = transform();
    // With 0.3 of travel and 0.1 of compression the wheel hangs 0.2 below its hard point; in the
    // air it hangs the full 0.3.
    const float drop = grounded_ ? settings.suspensionDistance - compression_ : settings.suspensionDistance;
    position = t.TransformPoint(center) - t.up() * drop;
    // Read from right to left: spin about the axle first, then steer, so the axle turns with the
    // steering.
    rotation = t.rotation() * Quaternion::AngleAxis(steerAngle, Vector3::up()) * Quaternion::AngleAxis(spinAngle_, Vector3::right());
}

Rigidbody* WheelCollider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

void WheelCollider::OnEnable() {
    world_ = PhysicsWorld::Find();
    if (world_) world_->impl().AddWheel(this);
}

void WheelCollider::OnDisable() {
    if (world_) world_->impl().RemoveWheel(this);
    world_ = nullptr;
    grounded_ = false;
}

}  // namespace isles
