// VehicleManagerOld's contact handlers: impact damage, cargo pick-up, pickups and repair.
#include <algorithm>
#include <string>

#include "common/CardFace.h"
#include "common/CardsShowFace.h"
#include "common/Coin.h"
#include "common/GameManagerFace.h"
#include "common/NPCFace.h"
#include "common/PlayerFace.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "vehicles/AutoShop.h"
#include "vehicles/VehicleManagerOld.h"
#include "vehicles/pack/PackCarDamage.h"

namespace isles {

// Above the threshold the whole impact speed is taken, not just the excess: with a threshold of 5,
// a hit at 12 costs 12 health. Health is not clamped here and can fall below zero, so other code
// tests for Health > 0.
void VehicleManagerOld::OnCollisionEnter(const Collision& c) {
    const float impact = c.relativeVelocity.magnitude();
    if (impact < MinDamageHealth || !c.gameObject) return;
    const GameObject& other = *c.gameObject;
    const GameObject& hit = c.collider ? c.collider->gameObject() : other;
    // The struck collider may sit on a child of the colliding object, so both are checked for a
    // person or the fence tag.
    for (const GameObject* o : {&other, &hit})
        if (o->GetComponentInParent<PlayerFace>() || o->GetComponentInParent<NPCFace>() || o->CompareTag("Fence")) return;
    Health -= impact;
}

void VehicleManagerOld::OnCollisionStay(const Collision& c) {
    // Only an aircraft with the player aboard gathers cargo. DropLaggage sets the cooldown one
    // second ahead, so cargo just released is not picked up again while it still touches.
    if (!IsAircraft() || !TheP || !(Time::time() > FixedJointCooltime)) return;
    Rigidbody* other = c.rigidbody;
    Rigidbody* own = rbdy.get();
    if (!other || !own || other == own) return;
    const GameObject& go = other->gameObject();
    if (!go.GetComponentInParent<VehicleManagerOld>() || go.GetComponentInParent<FixedJoint>()) return;
    // Cargo heavier than the carrier is refused; equal mass is accepted. UpdateCargoJoints later
    // makes the joint.
    if (own->mass < other->mass) return;
    // This handler repeats for as long as contact lasts, so the search keeps each body in the list
    // once.
    if (std::find(CollBody.begin(), CollBody.end(), Ref<Rigidbody>(other)) == CollBody.end()) CollBody.emplace_back(other);
}

void VehicleManagerOld::OnCollisionExit(const Collision& c) {
    if (!c.rigidbody) return;
    // Off the list, the cargo's DisengageTimestamp is no longer renewed, and it drops its own
    // joint about a second later.
    std::erase_if(CollBody, [&](const Ref<Rigidbody>& b) { return b.get() == c.rigidbody; });
}

void VehicleManagerOld::OnTriggerEnter(Collider& other) {
    GameObject& go = other.gameObject();
    GameManagerFace* gm = TheMan.get();
    const float now = Time::time();
    if (go.CompareTag("Coin") && TheP) {
        // A coin pays once: it is dead from the first touch until it respawns.
        if (Coin* coin = go.GetComponentInParent<Coin>(); coin && !coin->IsDead) {
            coin->Collect();
            if (gm) gm->PlayCoinSound();
        }
    }
    // One repair per five seconds: after one at time 100, the next needs a fresh entry later than
    // 105.
    if (go.GetComponentInParent<AutoShop>() && adtime < now) {
        adtime = now + 5;
        Health = MaxHealth;
        if (gm) {
            gm->PlayRepairSound();
            gm->AddFixTime();
        }
        if (TheP && TheP->TheVehicle && TheP->TheVehicle->GetComponent<PackCarDamage>())
            if (PackCarDamage* damage = gameObject().GetComponent<PackCarDamage>()) damage->Repairing = true;
    }
    // Cards count for the player only: traffic driving through one leaves it.
    if (CardFace* card = go.GetComponent<CardFace>(); card && TheP) {
        card->WasCollected();
        if (CardsShowFace* panel = gm ? gm->gameObject().GetComponent<CardsShowFace>() : nullptr) panel->ShowHolder();
    }
    // Boosts belong to the player's vehicle only: traffic driving through one leaves it.
    if (go.CompareTag("Boost") && TheP) {
        if (gm) {
            gm->CollectibleBoost = true;
            gm->BoostVehicle();
        }
        // Boost pickups carry a Coin for their respawn state, set directly here so that the coin's
        // Collect() does not run.
        if (Coin* pickup = go.GetComponentInParent<Coin>()) {
            pickup->IsDead = true;
            pickup->AddTime();
        }
    }
}

}  // namespace isles
