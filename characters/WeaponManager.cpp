#include "characters/WeaponManager.h"

#include <utility>

#include "characters/GunManager.h"
#include "characters/Player.h"
#include "common/GameManagerFace.h"
#include "engine/core/Input.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace isles {

void WeaponManager::Update() {
    Player* owner = gameObject().GetComponent<Player>();
    if (!owner) return;  // an NPC's slot and trigger are set by its own actions
    if (!owner->InVehicle)
        for (const auto& [key, slot] : {std::pair{Key::Alpha0, 0}, {Key::Alpha1, 1}, {Key::Alpha2, 2}})
            if (Input::GetKey(key)) WhichWeapon = slot;
    const GameManagerFace* gm = owner->TheManager.get();
    IsShooting = gm && gm->IsAndroid ? gm->AndroidShoot : Input::GetButton("Fire1");
    if (!IsShooting || WhichWeapon == 0 || owner->WasRagdolled || owner->IsRagdoll || !owner->TheModel) return;
    for (GunManager* gun : owner->TheModel->GetComponentsInChildren<GunManager>())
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
