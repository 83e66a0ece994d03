/*
 * Offers its own transform to the companion through the companion's ShootTarget, a single slot
 * shared by all such marks, and withdraws it when the player is too far away or this target is
 * down.
 */
#include "characters/ShootMe.h"

#include "characters/Health.h"
#include "characters/NPC.h"
#include "characters/Player.h"
#include "engine/scene/Scene.h"

namespace isles {

void ShootMe::Awake() {
    if (GameObject* p = gameObject().scene().FindWithTag("Player")) TheP = p->GetComponent<Player>();
}

void ShootMe::Update() {
    if (!TheP) Awake();
    Player* p = TheP.get();
    if (!p) return;
    Dist = Vector3::Distance(transform().position(), p->transform().position());
    const Health* h = gameObject().GetComponent<Health>();
    const NPC* n = gameObject().GetComponent<NPC>();
    const bool standing = (h && h->TheHealth > 0) || (n && n->Health > 0 && !n->IsRagdoll);
    NPC* companion = p->TheCompanion ? p->TheCompanion->GetComponent<NPC>() : nullptr;
    if (!companion) return;
    if (Dist < MinDist && standing) {
        // Only an empty slot is taken, so a second mark in range does not pull the companion off
        // his current target.
        if (!companion->ShootTarget) companion->ShootTarget = &transform();
    } else if (companion->ShootTarget.get() == &transform()) {
        // Clears only its own claim, never another mark's.
        companion->ShootTarget = nullptr;
    }
}

}  // namespace isles
