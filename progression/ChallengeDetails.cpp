#include "progression/ChallengeDetails.h"

#include "common/PrefsKeys.h"
#include "engine/core/Format.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "progression/Challenge.h"

namespace isles {

void ChallengeDetails::Awake() {
    challenge_ = gameObject().GetComponentInParent<Challenge>();
    Scene& s = gameObject().scene();
    if (!TheP)
        if (GameObject* p = s.FindWithTag("Player")) TheP = &p->transform();
    if (!TheCam)
        if (GameObject* c = s.FindWithTag("MainCamera")) TheCam = &c->transform();
}

void ChallengeDetails::Update() {
    const Challenge* c = challenge_.get();
    if (!c) return;
    const int n = c->WhichChallenge;
    const bool completed = Prefs::GetInt(PrefsKeys::ChallengeCompleted(n)) != 0;
    for (int k = 0; k < 3; ++k) {
        if (TimeDetails[k]) TimeDetails[k]->text = Format::G7(c->ChallengeTime[k]) + " S";
        if (PriceDetails[k]) PriceDetails[k]->text = Format::N0(static_cast<double>(c->Reward[k]));
        if (ChallengeDone[k]) ChallengeDone[k]->SetActive(completed && Prefs::GetInt(PrefsKeys::ChallengeStar(n, k)) == 1);
    }
    if (!Details) return;
    Transform& board = Details->transform();
    if (TheCam) board.LookAt(TheCam->position());
    Dist = TheP ? Vector3::Distance(board.position(), TheP->position()) : MinDist;
    Details->SetActive(Dist < MinDist);
}

void ChallengeDetails::DeclareFields(FieldRegistry& f) {
    f.Field("MinDist", MinDist);
    f.Field("Dist", Dist);
}

}  // namespace isles
