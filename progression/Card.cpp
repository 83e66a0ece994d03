/*
 * Counts a found card in the preferences under its vehicle's key, then tells the card set and the
 * card panel.
 */
#include "progression/Card.h"

#include "common/PrefsKeys.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "progression/CardManager.h"
#include "progression/CardsShow.h"

namespace isles {

void Card::WasCollected() {
    if (Collected) return;
    const std::string key = PrefsKeys::VehicleCards(WhichVehicle);
    Prefs::SetInt(key, Prefs::GetInt(key) + 1);
    // The set refreshes while Collected is still false, so the card's own stored flag is left to a
    // later Refresh.
    CardManager* set = gameObject().GetComponentInParent<CardManager>();
    if (set) set->Refresh();
    Collected = true;
    // Being inactive is how the set and the panel recognise a found card.
    gameObject().SetActive(false);
    if (GameObject* gc = gameObject().scene().FindWithTag("GameController"))
        if (auto* panel = gc->GetComponent<CardsShow>()) {
            panel->TheMan = set;
            panel->ResetCards();
        }
}

void Card::DeclareFields(FieldRegistry& f) {
    f.Field("WhichVehicle", WhichVehicle);
    f.Field("Collected", Collected);
}

}  // namespace isles
