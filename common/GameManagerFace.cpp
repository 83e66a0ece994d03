/*
 * Finds the hub by a fresh tag search on each call, and supplies challenge queries that answer
 * false and leave their output arguments untouched unless overridden.
 */
#include "common/GameManagerFace.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace isles {

bool GameManagerFace::RunningChallengeCourse(float&, Vector3&) const { return false; }

bool GameManagerFace::PendingChallengeEntry(Vector3&) const { return false; }

GameManagerFace* GameManagerFace::Find() {
    if (!Engine::HasCurrent()) return nullptr;
    GameObject* go = Engine::Current().scene().FindWithTag("GameController");
    return go ? go->GetComponent<GameManagerFace>() : nullptr;
}

}  // namespace isles
