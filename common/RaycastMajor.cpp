/*
 * Update limits how often the scan runs and skips it for a seated character; RayDown and Check(i)
 * both cast through Cast. Cast writes the hit fields only on success, and its callers clear
 * HasHit, so Hit and HitPos stay stale after a miss.
 */
#include "common/RaycastMajor.h"

#include "common/NPCFace.h"
#include "common/PlayerFace.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Fields.h"

namespace isles {

// A miss leaves HasHit untouched, so RayDown can try the next origin before it decides that
// nothing was hit.
bool RaycastMajor::Cast(const Transform& origin) {
    RaycastHit hit;
    if (!Physics::Raycast(origin.position(), origin.forward(), hit, Dist, static_cast<uint32_t>(IgnoreRaycastLayer)))
        return false;
    if (hit.collider->gameObject().CompareTag("Player")) return false;
    Hit = hit;
    Hit.collider = nullptr;
    Hit.rigidbody = nullptr;
    HitPos = hit.point;
    HasHit = true;
    return true;
}

void RaycastMajor::RayDown() {
    for (const auto& origin : CheckPos)
        if (origin && Cast(*origin)) return;
    HasHit = false;
}

void RaycastMajor::Check(int i) {
    // A bad index or empty slot returns without changing HasHit.
    if (i < 0 || i >= static_cast<int>(CheckPos.size()) || !CheckPos[i]) return;
    if (!Cast(*CheckPos[i])) HasHit = false;
}

void RaycastMajor::Update() {
    float now = Time::time();
    if (now <= NextCheckTimestamp) return;
    // A scan at 2.0 s with a rate of 0.1 allows the next one only after 2.1 s.
    NextCheckTimestamp = now + CheckRate;
    bool seated;
    if (const PlayerFace* p = gameObject().GetComponentInParent<PlayerFace>())
        seated = p->InVehicle;
    else if (const NPCFace* n = gameObject().GetComponentInParent<NPCFace>())
        seated = n->InVehicle;
    else
        return;
    // While seated, the fields keep the result of the last scan.
    if (!seated) RayDown();
}

void RaycastMajor::DeclareFields(FieldRegistry& f) {
    f.Field("Dist", Dist);
    f.Field("HasHit", HasHit);
    f.Field("HitPos", HitPos);
    f.Field("CheckRate", CheckRate);
}

}  // namespace isles
