/*
 * Places a wheel mesh on the ground with one ray down the suspension, ignoring triggers.
 */
#include "vehicles/detail/GroundFollow.h"

#include "engine/physics/Physics.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"

namespace isles::detail {

Vector3 GroundFollowPosition(const WheelCollider& wheel, Vector3& center, RaycastHit& hit) {
    const Transform& t = wheel.transform();
    center = t.TransformPoint(wheel.center);
    const Vector3 up = t.up();
    if (Physics::Raycast(center, -up, hit, wheel.settings.suspensionDistance + wheel.radius, Physics::DefaultRaycastLayers,
                         QueryTriggerInteraction::Ignore))
        return hit.point + up * wheel.radius;
    hit = {};
    // A hit at full ray length gives this same point, so the mesh doesn't jump as ground contact
    // is lost.
    return center - up * wheel.settings.suspensionDistance;
}

}  // namespace isles::detail
