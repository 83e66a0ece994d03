// The creative side of Challenge: tearing down the last creative course and building the next
// one from a map's blocks.
#include <algorithm>

#include "characters/Player.h"
#include "progression/GameManagerChallengeFace.h"
#include "common/Snap.h"
#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "progression/Challenge.h"

namespace isles {

// The entries of CheckPoints are the transforms of blocks that CreativePoints also holds, so both
// lists are emptied together and no reference into the old course is left for the next build.
void Challenge::ResetCreativeChallenge() {
    Scene& s = gameObject().scene();
    for (auto& cp : CheckPoints) {
        if (cp) s.Destroy(&cp->gameObject(), 2);
        cp = nullptr;
    }
    auto destroyAll = [&](std::vector<Ref<GameObject>>& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) continue;
            Debug::Logf("{}", i);
            s.Destroy(list[i].get(), 2);
        }
        list.clear();
    };
    destroyAll(CreativePoints);
    destroyAll(CreativeObjs);
    CheckPoints.clear();
    gameObject().SetActive(false);
}

bool Challenge::UpdatCheckPoints(float) {
    if (CreativePoints.empty()) {
        // Without checkpoints a run would end on its first frame with a stale start time.
        CheckPoints.clear();
        if (MinHeight < 0) MinHeight = -20;
        gameObject().SetActive(false);
        return false;
    }
    CheckPoints.clear();
    // Dead references are skipped and the order is kept, so blocks A, null, C give two
    // checkpoints, A then C. A deactivated block still supplies its position.
    for (const auto& block : CreativePoints) {
        if (!block) continue;
        CheckPoints.push_back(&block->transform());
        block->SetActive(false);
    }
    if (StartPos && !CheckPoints.empty()) StartPos->SetPosition(CheckPoints.front()->position());

    FindPartners();
    if (TheMan) TheMan->IsCreative = false;
    // The player is put into the vehicle first, because the entry marker is then placed 5 above
    // whatever TheVehicle refers to after that call.
    if (TheP) {
        TheP->ForceEnterVehicle();
        if (EnterChallengeHolder && TheP->TheVehicle)
            EnterChallengeHolder->transform().SetPosition(TheP->TheVehicle->transform().position() + Vector3{0, 5, 0});
    }

    // Starts far above the course so that the first block measured replaces it. Snap points at 12,
    // a block at 15 and a checkpoint at 8 give 8.
    MinHeight = 10000;
    auto lower = [this](const Transform& t) { MinHeight = std::min(MinHeight, t.position().y); };
    for (const auto& block : CreativeObjs) {
        if (!block) continue;
        if (const auto* snap = block->GetComponent<Snap>())
            for (const auto& p : snap->SnapObjs)
                if (p) lower(*p);
        lower(block->transform());
    }
    for (const auto& block : CreativePoints)
        if (block) lower(block->transform());
    // A lowest point of 8 is kept as it is, while one of -3 is replaced by -20.
    if (MinHeight < 0) MinHeight = -20;
    return !CheckPoints.empty();
}

}  // namespace isles
