/*
 * Checks each frame whether the vehicle may go, and takes its pilot agent along when it is
 * destroyed. Awake stores the agent, so OnDestroy need not reach it through the manager.
 */
#include "characters/SpawnedVehicle.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Scene.h"
#include "vehicles/VehicleManagerOld.h"

namespace isles {

void SpawnedVehicle::Awake() {
    manager_ = gameObject().GetComponent<VehicleManagerOld>();
    if (manager_) agent_ = manager_->TheAgent;
    if (GameObject* p = gameObject().scene().FindWithTag("Player")) player_ = &p->transform();
}

void SpawnedVehicle::Update() {
    VehicleManagerOld* vm = manager_.get();
    if (!vm || removing_) return;
    // Latches: once the player has been seen in it, the vehicle stays for good.
    if (vm->TheP) UsedByPlayer = true;
    if (UsedByPlayer || vm->AIDriver || !player_) return;
    if (Vector3::Distance(transform().position(), player_->position()) <= RemoveDist) return;
    // Stops later updates from asking for the destruction again.
    removing_ = true;
    gameObject().scene().Destroy(&gameObject());
}

// The pilot agent lives on its own object outside the car.
void SpawnedVehicle::OnDestroy() {
    NavMeshAgent* agent = agent_.get();
    if (agent && !agent->transform().IsChildOf(transform())) gameObject().scene().Destroy(&agent->gameObject());
}

}  // namespace isles
