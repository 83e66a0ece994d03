/*
 * Each frame, settles which character owns the component, refreshes slot and trigger from input
 * when that is a player, then applies one shared firing test. For an NPC the slot and IsShooting
 * are used as they stand, so whatever sets them must also clear them.
 */
#include "characters/WeaponManager.h"

#include <utility>

#include "characters/GunManager.h"
#include "characters/NPC.h"
#include "characters/Player.h"
#include "common/GameManagerFace.h"
#include "engine/core/Input.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace isles {

void WeaponManager::Awake() {
    player_ = gameObject().GetComponent<Player>();
    npc_ = gameObject().GetComponent<NPC>();
}

void WeaponManager::Update() {
    if (!player_ && !npc_) Awake();
    GameObject* model = nullptr;
    bool ragdolled = false;
    if (Player* owner = player_.get()) {
        // Keys are tested in the order 0, 1, 2 with no early exit, so holding 1 and 2 together
        // leaves slot 2.
        if (!owner->InVehicle)
            for (const auto& [key, slot] : {std::pair{Key::Alpha0, 0}, {Key::Alpha1, 1}, {Key::Alpha2, 2}})
                if (Input::GetKey(key)) WhichWeapon = slot;
        const GameManagerFace* gm = owner->TheManager.get();
        IsShooting = gm && gm->IsAndroid ? gm->AndroidShoot : Input::GetButton("Fire1");
        model = owner->TheModel.get();
        ragdolled = owner->WasRagdolled || owner->IsRagdoll;
    } else if (NPC* owner = npc_.get()) {
        model = owner->TheModel.get();
        ragdolled = owner->WasRagdolled || owner->IsRagdoll;
    }
    if (!IsShooting || WhichWeapon == 0 || ragdolled || !model) return;
    // WhichWeapon only gates firing; the gun that shoots is the first one active in the hierarchy,
    // and the return limits it to one per frame.
    for (GunManager* gun : model->GetComponentsInChildren<GunManager>())
        if (gun->gameObject().activeInHierarchy()) {
            gun->Shoot();
            return;
        }
}

void WeaponManager::DeclareFields(FieldRegistry& f) {
    f.Field("WhichWeapon", WhichWeapon);
    f.Field("prevWeapon", prevWeapon);
    f.Field("IsShooting", IsShooting);
    f.Field("MaxWeapons", MaxWeapons);
}

}  // namespace isles
