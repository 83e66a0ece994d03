/*
 * Places a camera behind its target once per LateUpdate: it eases the height towards a value
 * chosen from vertical speed, pulls the position in at obstacles, then aims at the target. Start
 * must run first, since it records the field of view that later frames return to.
 */
#include "helicopter/sim/smoothFollow.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace isles::rotorwing {

void smoothFollow::Start() {
    if (!cam) cam = gameObject().GetComponent<Camera>();
    if (cam) defaultFieldOfView = cam->fieldOfView;
    if (!rb && target) rb = target->gameObject().GetComponent<Rigidbody>();
    correctedHeight = correctedHeightTarget = height;
}

// The pieces join at their limits: with height 5, sinking at 5 m/s gives 5 * 2.5 = 12.5, and
// climbing at 5 m/s gives 5 * -1.5 = -7.5, below the target.
float smoothFollow::heightFor(float vy) const {
    if (vy < -5) return 2.5f * height;
    if (vy < 0) return height * (1 - 0.3f * vy);
    if (vy < 5) return height * (1 - 0.5f * vy);
    return -1.5f * height;
}

void smoothFollow::LateUpdate() {
    if (!target || !cam || !cam->enabled()) return;
    if (!rb) rb = target->gameObject().GetComponent<Rigidbody>();
    if (!rb) return;
    const float dt = Time::deltaTime();
    correctedHeightTarget = heightFor(rb->velocity.y);
    correctedHeight = Mathf::Lerp(correctedHeight, correctedHeightTarget, correctedHeightDamping * dt);

    const Vector3 at = target->position();
    Vector3 ahead = target->forward();
    ahead.y = 0;
    // A target pointing straight up or down has no horizontal heading to normalise, so world
    // forward stands in.
    ahead = ahead.sqrMagnitude() > 1e-8f ? ahead.normalized() : Vector3::forward();
    Vector3 wanted = at - ahead * distance;
    wanted.y = at.y + correctedHeight;
    RaycastHit hit;
    // Cast from the target outwards, so the hit is the obstacle nearest the target.
    if (Physics::Linecast(at, wanted, hit, collisionLayers)) wanted = hit.point;
    transform().SetPosition(wanted);
    // Aiming depends on the position, so it follows SetPosition.
    transform().LookAt(at);
    cam->fieldOfView = Mathf::LerpAngle(cam->fieldOfView, defaultFieldOfView, rotationDamping * dt);
}

}  // namespace isles::rotorwing
