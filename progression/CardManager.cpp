#include "progression/CardManager.h"

#include "common/PrefsKeys.h"
#include "engine/core/Math.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Fields.h"

namespace isles {

int CardManager::GetInt() const { return Mathf::RoundToInt(Prefs::GetFloat(PrefsKeys::CreativeMapNumber(MapName))); }

void CardManager::ResetPr() {
    // With no map the number is 0, and zeroing its keys would wipe vehicle 0's cards.
    if (MapName.empty()) return;
    WhichPoint = 0;
    WhichVehicle = GetInt();
    for (int k = 0; k < 3; ++k) {
        Prefs::SetInt(PrefsKeys::CardCollected(k, WhichVehicle), 0);
        if (Card* c = TheCards[k].get()) {
            c->WhichVehicle = WhichVehicle;
            c->Collected = false;
        }
    }
}

void CardManager::DeclareFields(FieldRegistry& f) {
    f.Field("WhichVehicle", WhichVehicle);
    f.Field("IsAdventureCards", IsAdventureCards);
    f.Field("MapName", MapName);
    f.Field("ChallengeCompleted", ChallengeCompleted);
    f.Field("WhichPoint", WhichPoint);
}

}  // namespace isles
