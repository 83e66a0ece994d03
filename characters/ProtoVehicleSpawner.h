#pragma once
/// A test rig that makes a vehicle at its own pose at a fixed rate, keeping at most
/// MaxAlive of its vehicles at once. Demo scenes only.
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace isles {

class ProtoVehicleSpawner : public Behaviour {
public:
    /// The vehicle template.
    Template TheVeh;
    /// Earliest time of the next vehicle (s).
    float timestamp = 0;
    /// Pause between vehicles (s).
    float SpawnRate = 4;
    /// Cap on live vehicles made by this spawner.
    int MaxAlive = 5;

    /// Vehicles made by this spawner that still exist.
    int Alive() const;
    void Update() override;

private:
    std::vector<Ref<GameObject>> made_;
};

}  // namespace isles
