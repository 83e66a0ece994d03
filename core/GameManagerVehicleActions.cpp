// GameManager's vehicle actions: repair, boost, pick-up, upside reset and the trailer buttons.
#include "common/NotBuiltYet.h"
#include "core/GameManager.h"

namespace isles {

void GameManager::FixCar() { NotBuiltYet("GameManager.FixCar"); }

void GameManager::AddFixTime() { NotBuiltYet("GameManager.AddFixTime"); }

void GameManager::CloseFreeFixUI() {
    if (FreeFixUi) FreeFixUi->SetActive(false);
}

void GameManager::RepairPickup() { NotBuiltYet("GameManager.RepairPickup"); }

void GameManager::BoostVehicle() { NotBuiltYet("GameManager.BoostVehicle"); }

void GameManager::ResetUpside() { NotBuiltYet("GameManager.ResetUpside"); }

void GameManager::EngageTrailer() { NotBuiltYet("GameManager.EngageTrailer"); }

void GameManager::DisEngageTrailer() { NotBuiltYet("GameManager.DisEngageTrailer"); }

void GameManager::ClearMarker() {
    MapLocation = Vector3::zero();
    HuntVehicleCards = nullptr;
    CardHunt = false;
}

}  // namespace isles
