#include "characters/ExitSpot.h"

#include <algorithm>
#include <array>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"

namespace isles {
namespace {

/// How far below the door the ground may lie and still be stood on (kerbs, slopes, a car's sill).
constexpr float kGroundReach = 3;
/// Room left between the character and the vehicle's side.
constexpr float kSideGap = 0.3f;
/// Lift of the feet above the ground, so a slope does not count as an obstacle.
constexpr float kFootClearance = 0.15f;

bool Within(const Collider& c, const GameObject& root) {
    const Transform& t = c.transform();
    return &t == &root.transform() || t.IsChildOf(root.transform());
}

const BoxCollider* SolidBox(const GameObject& vehicle) {
    for (BoxCollider* box : vehicle.GetComponents<BoxCollider>())
        if (!box->isTrigger() && box->enabled()) return box;
    return nullptr;
}

/// Highest solid surface below `top` at (x, z) down to `bottom`, ignoring the vehicle and the character.
bool GroundBelow(Vector3 top, float bottom, const GameObject& vehicle, const GameObject& character, float& groundY) {
    const float reach = top.y - bottom;
    if (reach <= 0) return false;
    std::vector<RaycastHit> hits = Physics::RaycastAll(top, Vector3::down(), reach, Physics::DefaultRaycastLayers,
                                                       QueryTriggerInteraction::Ignore);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    for (const RaycastHit& hit : hits) {
        if (!hit.collider || Within(*hit.collider, vehicle) || Within(*hit.collider, character)) continue;
        groundY = hit.point.y;
        return true;
    }
    return false;
}

/// True when a capsule standing with its feet at `feet` touches no solid but the character's own.
bool Free(Vector3 feet, const ExitBody& body, const GameObject& character) {
    const float r = body.radius;
    const float low = feet.y + r + kFootClearance, high = feet.y + std::max(body.height - r, r + kFootClearance);
    for (float y : {low, (low + high) * 0.5f, high})
        for (Collider* c : Physics::OverlapSphere({feet.x, y, feet.z}, r, Physics::AllLayers, QueryTriggerInteraction::Ignore))
            if (c && !Within(*c, character)) return false;
    return true;
}

}  // namespace

ExitBody ExitSpot::BodyOf(const CapsuleCollider* capsule) {
    ExitBody body;
    if (!capsule) return body;
    body.radius = capsule->radius();
    body.height = capsule->height();
    body.footDepth = capsule->height() * 0.5f - capsule->center().y;
    return body;
}

Vector3 ExitSpot::Find(const GameObject& vehicle, const GameObject& character, Vector3 door, const ExitBody& body) {
    const Transform& t = vehicle.transform();
    const BoxCollider* box = SolidBox(vehicle);
    const Vector3 center = box ? box->center() : t.InverseTransformPoint(door);
    const Vector3 half = box ? box->size() * 0.5f : Vector3{};
    const Vector3 doorLocal = t.InverseTransformPoint(door);
    const float side = half.x + body.radius + kSideGap;
    const float end = half.z + body.radius + kSideGap;
    const float doorSide = doorLocal.x < center.x ? -1.f : 1.f;
    // In order of preference, in the vehicle's frame.
    const std::array<Vector3, 5> candidates = {
        doorLocal,
        Vector3{center.x - doorSide * side, doorLocal.y, doorLocal.z},
        Vector3{center.x, doorLocal.y, center.z - end},
        Vector3{center.x, doorLocal.y, center.z + end},
        Vector3{doorLocal.x, doorLocal.y, center.z},
    };
    const float top = t.TransformPoint({center.x, center.y + half.y, center.z}).y + 0.5f;
    for (const Vector3& local : candidates) {
        const Vector3 at = t.TransformPoint(local);
        float feetY = at.y;
        float groundY = 0;
        if (GroundBelow({at.x, std::max(top, at.y + 0.5f), at.z}, at.y - kGroundReach, vehicle, character, groundY))
            feetY = std::max(groundY, at.y);
        const Vector3 feet{at.x, feetY, at.z};
        if (Free(feet, body, character)) return feet + Vector3{0, body.footDepth + 0.05f, 0};
    }
    // Hemmed in on every side: climb out onto the roof.
    const Vector3 roof = t.TransformPoint({center.x, center.y + half.y, center.z});
    return roof + Vector3{0, body.footDepth + 0.1f, 0};
}

}  // namespace isles
