#pragma once
/// Makes pedestrians on a walkway while the player is within a distance band around it, one a
/// second by default, alternating walking direction, until the scene holds MaxPeople of them;
/// then police officers until it holds MaxCop.
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace isles {

class NPCSpawner : public Behaviour {
public:
    /// Pedestrian templates; the last is never drawn when there are two or more.
    std::vector<Template> People;
    /// Officer templates; every one can be drawn.
    std::vector<Template> Cop;
    /// The walkway route; the last point is never a spawn point when there are two or more.
    std::vector<Ref<Transform>> Path;
    /// Index of the last template used.
    int WhichPerson = 0;
    /// Earliest time of the next spawn (s).
    float timestamp = 0;
    /// Pause between spawns (s).
    float SpawnRate = 1;
    /// 1: the next walker is the second of a pair and walks the route backwards.
    int Switch = 0;
    /// Distance from the spawner to the player this frame (m).
    float Dist = 0;
    /// The player must be farther than MinDist and nearer than MaxDist (m).
    float MinDist = 100, MaxDist = 200;
    /// The object tagged "Player" (found when unset).
    Ref<Transform> TheP;
    /// Objects tagged "NPC" at the last time a spawn was due.
    float PeopleNo = 0;
    /// Cap on objects tagged "NPC".
    float MaxPeople = 10;
    /// Objects tagged "CopNPC" at the last time a spawn was due.
    float CopNo = 0;
    /// Cap on objects tagged "CopNPC".
    float MaxCop = 5;

    void Awake() override;
    void Update() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    void Spawn(const Template& person, float now);
};

}  // namespace isles
