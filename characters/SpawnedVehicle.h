#pragma once
/// Marks a vehicle a spawner made and removes it once it is no longer traffic: nobody drives
/// it, the player never did, and the player is farther away than a seated driver is kept.
/// World vehicles never carry it, so they are never removed.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class NavMeshAgent;
class VehicleManagerOld;

class SpawnedVehicle : public Behaviour {
public:
    /// Removal distance from the player (m): the seated-driver limit, so a car is not left
    /// behind without a driver while it is in use.
    float RemoveDist = 100;
    /// The player has driven it: it is the player's now and stays.
    bool UsedByPlayer = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Ref<VehicleManagerOld> manager_;
    Ref<Transform> player_;
    Ref<NavMeshAgent> agent_;
    bool removing_ = false;
};

}  // namespace isles
