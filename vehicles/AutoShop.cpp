/*
 * Moves the safe point of the player's vehicle, and of any trailer it tows, to the closest shop
 * without a central search. Each shop, on its own pass, measures its distance to the player and
 * takes the point over when the current owner's last measured distance is larger, so the choice
 * settles over successive passes.
 */
#include "vehicles/AutoShop.h"

#include "common/PlayerFace.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "vehicles/SafePositions.h"
#include "vehicles/VehicleManagerOld.h"

namespace isles {
namespace {

SafePositions* SafeOf(const Ref<GameObject>& go) { return go ? go->GetComponent<SafePositions>() : nullptr; }

}  // namespace

void AutoShop::Start() {
    if (!TheP)
        if (GameObject* p = gameObject().scene().FindWithTag("Player")) TheP = &p->transform();
}

AutoShop* AutoShop::OwnerOf(const Transform* safePoint) {
    return safePoint ? safePoint->gameObject().GetComponentInParent<AutoShop>() : nullptr;
}

void AutoShop::UpdateManually() {
    if (!TheP) Start();
    const Transform* player = TheP.get();
    if (!player) return;
    Dist = Vector3::Distance(transform().position(), player->position());
    const PlayerFace* p = player->gameObject().GetComponent<PlayerFace>();
    GameObject* vehicle = p ? p->TheVehicle.get() : nullptr;
    if (!vehicle) return;
    auto* manager = vehicle->GetComponent<VehicleManagerOld>();
    SafePositions* safe = vehicle->GetComponent<SafePositions>();
    SafePositions* trailerSafe = manager ? SafeOf(manager->TheTrailer) : nullptr;
    // Done even when the shop does not change, so a newly hitched trailer gets the vehicle's
    // current point.
    if (trailerSafe && safe) trailerSafe->SafePoint = safe->SafePoint;
    if (!safe) return;
    // A point whose shop is gone (a creative station torn down) counts as unset.
    const AutoShop* owner = OwnerOf(safe->SafePoint.get());
    // On equal distances the present owner keeps the point; an owner at 80 m loses it to a shop at
    // 50 m.
    if (!owner || owner->Dist > Dist) {
        safe->SafePoint = SafePoint;
        if (trailerSafe) trailerSafe->SafePoint = SafePoint;
    }
}

void AutoShop::DeclareFields(FieldRegistry& f) { f.Field("Dist", Dist); }

}  // namespace isles
