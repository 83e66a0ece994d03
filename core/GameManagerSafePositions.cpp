// GameManager: what the safe positions of the player's vehicle read of the challenge in play.
#include "core/GameManager.h"

namespace isles {

bool GameManager::RunningChallengeCourse(float& minHeight, Vector3& startPos) const {
    const Challenge* c = InChallenge ? TheChallenge.get() : nullptr;
    if (!c) return false;
    minHeight = c->MinHeight;
    startPos = c->StartPos ? c->StartPos->position() : Vector3{};
    return true;
}

bool GameManager::PendingChallengeEntry(Vector3& entry) const {
    const Challenge* c = PrevChallenge.get();
    if (!c || !c->EnterChallengeObj) return false;
    entry = c->EnterChallengeObj->position();
    return true;
}

}  // namespace isles
