/*
 * Counts live vehicles by dropping dead references from made_ just before comparing its size with
 * MaxAlive. The timer restarts before that check, so a full spawner waits another whole SpawnRate
 * before it tries again.
 */
#include "characters/ProtoVehicleSpawner.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace isles {

int ProtoVehicleSpawner::Alive() const {
    return static_cast<int>(std::count_if(made_.begin(), made_.end(), [](const Ref<GameObject>& g) { return bool(g); }));
}

void ProtoVehicleSpawner::Update() {
    const float now = Time::time();
    if (!(timestamp < now)) return;
    timestamp = now + SpawnRate;
    std::erase_if(made_, [](const Ref<GameObject>& g) { return !g; });
    if (!TheVeh || static_cast<int>(made_.size()) >= MaxAlive) return;
    made_.emplace_back(gameObject().scene().Instantiate(TheVeh, transform().position(), transform().rotation()));
}

}  // namespace isles
