/*
 * Switches a vehicle's flame object each frame by comparing game time with a timestamp that the
 * running boost keeps pushing forward, so no timer has to be stopped.
 */
#include "vehicles/BoostManager.h"

#include "common/GameManagerFace.h"
#include "common/VehicleManagerFace.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace isles {

void BoostManager::Awake() {
    TheMan = GameManagerFace::Find();
    vehicle_ = gameObject().GetComponentInParent<VehicleManagerFace>();
}

void BoostManager::Update() {
    if (!TheMan) TheMan = GameManagerFace::Find();
    GameObject* flame = Holder.get();
    if (!flame) return;
    if (!vehicle_ || !vehicle_->TheP) {
        flame->SetActive(false);
        return;
    }
    const float now = Time::time();
    // With ShowTime 1, a boost last seen at time 10 keeps the flame on until 11.
    if (TheMan && TheMan->IsBoosting) showTimestamp = now + ShowTime;
    flame->SetActive(showTimestamp > now);
}

}  // namespace isles
