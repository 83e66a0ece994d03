#pragma once
/// The ground-following wheel mesh position shared by simple cars and trailer wheels.
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace isles {
class WheelCollider;
}

namespace isles::detail {

/// Casts from the collider's centre along its object's down axis (suspension distance + radius):
/// on a hit the mesh belongs at hit point + up * radius, otherwise at centre - up * suspension
/// distance. `center` and `hit` receive the wheel centre and the ray result.
Vector3 GroundFollowPosition(const WheelCollider& wheel, Vector3& center, RaycastHit& hit);

}  // namespace isles::detail
