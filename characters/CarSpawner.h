#pragma once
/// Makes traffic on a road while the player is within a distance band around it: cars with AI
/// drivers in pairs, one per direction of the route on consecutive frames, until the scene
/// holds MaxCars cars; then police cars, alternating direction, until it holds MaxCops.
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace isles {

class CarSpawner : public Behaviour {
public:
    /// Car templates (each with a VehicleManagerOld, tagged "Car"); the last is never drawn
    /// when there are two or more.
    std::vector<Template> TheCar;
    /// Index of the last car template used.
    int WhichCar = 0;
    /// Driver template (an NPC).
    Template TheDriver;
    /// Distance from the spawner to the player this frame (m).
    float Dist = 0;
    /// The player must be farther than MinDist and nearer than MaxDist (m).
    float MinDist = 100, MaxDist = 200;
    /// Earliest time of the next spawn (s).
    float timestamp = 0;
    /// Pause between spawn batches (s).
    float SpawnRate = 3;
    /// The road's waypoint routes in the two directions; element 0 is the spawn point.
    std::vector<Ref<Transform>> ForwardPath, ReversePath;
    /// The root of the object tagged "Player" (found when unset).
    Ref<Transform> TheP;
    /// Cap on objects tagged "Car" in the scene.
    float MaxCars = 10;
    /// Objects tagged "Car" at the last time a spawn was due.
    int CarNo = 0;
    /// 0: the next car goes forward; 1: it goes in reverse.
    int SwitchPath = 0;
    /// Police car templates (tagged "CopCar"); the last is never drawn when there are two or more.
    std::vector<Template> CopCar;
    /// Police driver template (an NPC with IsCop).
    Template TheCop;
    /// Cap on objects tagged "CopCar".
    int MaxCops = 2;
    /// Objects tagged "CopCar" at the last police spawn attempt.
    int TheCopsNo = 0;
    /// Index of the last police car template used.
    int WhichCop = 0;

    /// Spawned cars within this spawner's outer band of the player, for reports.
    int TrafficNearPlayer() const;

    void Awake() override;
    void Update() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    void SpawnCar(const Template& car, const Template& driver, bool reverse);
};

}  // namespace isles
