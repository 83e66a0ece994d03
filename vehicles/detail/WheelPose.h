#pragma once
/// Puts a visible wheel mesh at its collider's pose (suspension travel, steering and spin).
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Transform.h"

namespace isles::detail {

inline void PoseWheelMesh(const WheelCollider& wheel, Transform* mesh) {
    if (!mesh) return;
    Vector3 position;
    Quaternion rotation;
    wheel.GetWorldPose(position, rotation);
    mesh->SetPositionAndRotation(position, rotation);
}

}  // namespace isles::detail
