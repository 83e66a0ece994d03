// VehicleManagerOld's contact handlers: impact damage, cargo pick-up, pickups and repair.
#include <algorithm>
#include <string>

#include "characters/NPC.h"
#include "characters/Player.h"
#include "core/GameManager.h"
#include "core/PrefsKeys.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "progression/AutoShop.h"
#include "progression/Coin.h"
#include "vehicles/VehicleManagerOld.h"
#include "vehicles/detail/Partners.h"
#include "vehicles/pack/PackCarDamage.h"

namespace isles {

void VehicleManagerOld::OnCollisionEnter(const Collision& c) {
    const float impact = c.relativeVelocity.magnitude();
    if (impact < MinDamageHealth || !c.gameObject) return;
    const GameObject& other = *c.gameObject;
    const GameObject& hit = c.collider ? c.collider->gameObject() : other;
    for (const GameObject* o : {&other, &hit})
        if (o->GetComponentInParent<Player>() || o->GetComponentInParent<NPC>() || o->CompareTag("Fence")) return;
    Health -= impact;
}

void VehicleManagerOld::OnCollisionStay(const Collision& c) {
    if (!IsAircraft() || !TheP || !(Time::time() > FixedJointCooltime)) return;
    Rigidbody* other = c.rigidbody;
    Rigidbody* own = rbdy.get();
    if (!other || !own || other == own) return;
    const GameObject& go = other->gameObject();
    if (!go.GetComponentInParent<VehicleManagerOld>() || go.GetComponentInParent<FixedJoint>()) return;
    if (own->mass < other->mass) return;
    if (std::find(CollBody.begin(), CollBody.end(), Ref<Rigidbody>(other)) == CollBody.end()) CollBody.emplace_back(other);
}

void VehicleManagerOld::OnCollisionExit(const Collision& c) {
    if (!c.rigidbody) return;
    std::erase_if(CollBody, [&](const Ref<Rigidbody>& b) { return b.get() == c.rigidbody; });
}

void VehicleManagerOld::OnTriggerEnter(Collider& other) {
    GameObject& go = other.gameObject();
    GameManager* gm = TheMan.get();
    const float now = Time::time();
    if (go.CompareTag("Coin") && TheP) {
        // A coin pays once: it is dead from the first touch until it respawns.
        if (Coin* coin = go.GetComponentInParent<Coin>(); coin && !vehicle_partner::IsDead(*coin)) {
            const std::string key(PrefsKeys::TotalMoney);
            Prefs::SetInt(key, Prefs::GetInt(key, 0) + vehicle_partner::Amount(*coin));
            vehicle_partner::Kill(*coin);
            if (gm) gm->PlayCoinSound();
        }
    }
    if (go.GetComponentInParent<AutoShop>() && adtime < now) {
        adtime = now + 5;
        Health = MaxHealth;
        if (gm) {
            gm->PlayRepairSound();
            vehicle_partner::AddFixTime(*gm);
        }
        if (TheP && TheP->TheVehicle && TheP->TheVehicle->GetComponent<PackCarDamage>())
            if (PackCarDamage* damage = gameObject().GetComponent<PackCarDamage>()) damage->Repairing = true;
    }
    // Boosts belong to the player's vehicle only: traffic driving through one leaves it.
    if (go.CompareTag("Boost") && TheP) {
        if (gm) {
            gm->CollectibleBoost = true;
            vehicle_partner::BoostVehicle(*gm);
        }
        if (Coin* pickup = go.GetComponentInParent<Coin>()) vehicle_partner::Kill(*pickup);
    }
}

}  // namespace isles
