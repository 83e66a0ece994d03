/*
 * Measures the player's distance every frame and, when a spawn is due inside the band, counts the
 * tagged characters and adds at most one. Pedestrians come first; officers are considered only
 * once the pedestrian cap is reached. Spawn places the walker one unit above a route point, hands
 * it the route and uses Switch to alternate direction.
 */
#include "characters/NPCSpawner.h"

#include "characters/NPC.h"
#include "characters/TagCensus.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"

namespace isles {

void NPCSpawner::Awake() {
    if (!TheP)
        if (GameObject* p = gameObject().scene().FindWithTag("Player")) TheP = &p->transform();
}

void NPCSpawner::DeclareFields(FieldRegistry& f) {
    f.Field("PeopleNo", PeopleNo);
    f.Field("CopNo", CopNo);
    f.Field("Dist", Dist);
}

void NPCSpawner::Update() {
    if (!TheP) Awake();
    // Without a player the distance is infinite, which fails the MaxDist test and stops spawning.
    Dist = TheP ? Vector3::Distance(transform().position(), TheP->position()) : Mathf::Infinity;
    const float now = Time::time();
    if (!(timestamp < now && MinDist < Dist && Dist < MaxDist)) return;
    // Counted only when a spawn is due: the scene walk is the costly part.
    const Scene& scene = gameObject().scene();
    PeopleNo = static_cast<float>(TagCensus::Count(scene, "NPC"));
    CopNo = static_cast<float>(TagCensus::Count(scene, "CopNPC"));
    if (PeopleNo < MaxPeople) {
        if (People.empty()) return;
        WhichPerson = Random::Range(0, static_cast<int>(People.size()) - 1);
        Spawn(People[WhichPerson], now);
        return;
    }
    if (CopNo < MaxCop && !Cop.empty()) {
        WhichPerson = Random::Range(0, static_cast<int>(Cop.size()));
        Spawn(Cop[WhichPerson], now);
    }
}

void NPCSpawner::Spawn(const Template& person, float now) {
    if (Path.empty() || !person) return;
    const Transform* at = Path[Random::Range(0, static_cast<int>(Path.size()) - 1)].get();
    if (!at) return;
    GameObject* root = gameObject().scene().Instantiate(person, at->position() + Vector3{0, 1, 0}, Quaternion::identity());
    NPC* npc = root ? root->GetComponent<NPC>() : nullptr;
    // Returning here leaves timestamp and Switch untouched, so the next frame tries again.
    if (!npc) return;
    npc->Destinations = Path;
    if (Switch != 1) {
        Switch = 1;
        timestamp = now + SpawnRate;
    } else {
        // timestamp stays in the past here, so the next forward walker is due at once.
        Switch = 0;
        npc->IsReverse = true;
    }
}

}  // namespace isles
