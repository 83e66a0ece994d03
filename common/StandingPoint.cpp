/*
 * Casts straight down, orders the hits by distance and takes the height of the nearest one outside
 * both excluded objects.
 */
#include "common/StandingPoint.h"

#include <algorithm>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/GameObject.h"

namespace isles {
namespace {

// A null root matches nothing, so a missing body or rider excludes no collider.
bool Within(const Collider& c, const GameObject* root) {
    if (!root) return false;
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

}  // namespace

Vector3 StandingPoint::Below(Vector3 at, const GameObject* body, const GameObject* rider) {
    // The ray starts 1 m above the point, hence the extra metre of length: from a height of 10 it
    // runs from 11 down to -50.
    std::vector<RaycastHit> hits = Physics::RaycastAll(at + Vector3{0, 1, 0}, Vector3::down(), kReach + 1,
                                                       Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore);
    // The loop returns its first acceptable hit, which is the nearest only after this sort.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    for (const RaycastHit& hit : hits)
        if (hit.collider && !Within(*hit.collider, body) && !Within(*hit.collider, rider)) return {at.x, hit.point.y, at.z};
    return at;
}

}  // namespace isles
