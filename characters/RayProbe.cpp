/*
 * Casts one ray and keeps the first hit that belongs neither to this object's root hierarchy nor
 * to Target's. A miss clears HasHit but leaves the old HitPos, so read HasHit first.
 */
#include "characters/RayProbe.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace isles {

void RayProbe::Check() {
    const Vector3 origin = transform().position();
    Vector3 dir = transform().TransformDirection(Direction);
    float length = Dist;
    if (Target) {
        const Vector3 to = Target->position() - origin;
        // Stops 0.3 short: a target 5 m away gives a 4.7 m ray, and one within 0.3 m gives no cast
        // and no hit.
        length = to.magnitude() - 0.3f;
        dir = to;
    }
    HasHit = false;
    if (length <= 0 || dir.sqrMagnitude() <= 0) return;
    dir = dir.normalized();
    Transform* self = transform().root();
    for (const RaycastHit& hit : Physics::RaycastAll(origin, dir, length, LayerMask, QueryTriggerInteraction::Ignore)) {
        const Transform& t = hit.collider->transform();
        if (&t == self || t.IsChildOf(*self)) continue;
        if (Target && (&t == Target.get() || t.IsChildOf(*Target))) continue;
        HasHit = true;
        HitPos = hit.point;
        return;
    }
}

void RayProbe::FixedUpdate() { Check(); }

}  // namespace isles
