#include "characters/FollowTargetCamera.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace isles {

void FollowTargetCamera::LateUpdate() {
    if (!Target) return;
    Transform& t = transform();
    const float dt = Time::deltaTime();
    // The clamp prevents overshoot on long frames: force 5 with 0.3 s gives 1.5, cut to 1.
    t.SetPosition(t.position() + (Target->position() - t.position()) * std::min(1.f, PositionFolowForce * dt));
    Vector3 heading = Target->forward();
    heading.y = 0;
    heading = heading.normalized();
    // A target facing straight up or down has no level heading, so world forward replaces it.
    if (heading.sqrMagnitude() == 0) heading = Vector3::forward();
    t.SetRotation(Quaternion::Slerp(t.rotation(), Quaternion::LookRotation(heading, Vector3::up()), RotationFolowForce * dt));
}

}  // namespace isles
