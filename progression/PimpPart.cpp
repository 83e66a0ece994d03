/*
 * One part offers a list of choices of one kind: materials for a mesh slot, wheel variants or
 * alternative objects. RefreshPimp fits a choice to the vehicle, and the other methods decide
 * which: the saved one on waking or reset, or the neighbour of WhichPimp while browsing. Browsing
 * saves nothing, so ResetSelection can bring the saved choice back.
 */
#include "progression/PimpPart.h"

#include "common/PrefsKeys.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "vehicles/VehicleManagerOld.h"
#include "vehicles/VehiclePrice.h"

namespace isles {

// The starting choice is marked as bought on every wake, before the saved choice is fitted.
void PimpPart::Awake() {
    Prefs::SetInt(PrefsKeys::PimpStartBought(IdentityPimp, WhichPimp), 1);
    ResetSelection();
}

int PimpPart::Choices() const {
    if (IsColorPimp) return static_cast<int>(ColorPimps.size());
    // The first wheel's list stands for all the wheels; no wheels, or a missing first one, counts
    // as no choices.
    if (IsWheelPimp) return !TheWheels.empty() && TheWheels.front() ? static_cast<int>(TheWheels.front()->TheWheels.size()) : 0;
    return static_cast<int>(PimpObj.size());
}

// Climbs to the vehicle manager, then searches down from it for the price component. If either is
// missing the number is 0.
int PimpPart::VehicleNumber() const {
    auto* vm = gameObject().GetComponentInParent<VehicleManagerOld>();
    auto* price = vm ? vm->gameObject().GetComponentInChildren<VehiclePrice>(true) : nullptr;
    return price ? price->WhichVehicle : 0;
}

int PimpPart::SelectedChoice() const {
    const int stored = Prefs::GetInt(PrefsKeys::PimpFitted(VehicleNumber(), IdentityPimp));
    // A saved index that no longer fits falls back to the first choice: 5 with four choices gives
    // 0.
    return stored >= 0 && stored < Choices() ? stored : 0;
}

void PimpPart::ResetSelection() { RefreshPimp(SelectedChoice()); }

void PimpPart::RefreshPimp(int Which) {
    if (Which < 0 || Which >= Choices()) return;
    if (IsColorPimp) {
        if (!TargetColorPartPimp) return;
        std::vector<MeshRenderer*> slots = TargetColorPartPimp->GetComponentsInChildren<MeshRenderer>(true);
        // WhichMatId counts the renderers found under the target part; an index outside them
        // changes nothing.
        if (WhichMatId >= 0 && WhichMatId < static_cast<int>(slots.size())) slots[WhichMatId]->sharedMaterial = ColorPimps[Which];
    } else if (IsWheelPimp) {
        for (auto& w : TheWheels)
            if (w) w->Refresh(Which);
    } else {
        // All are switched off before the chosen one is switched on; the other order would hide it
        // again.
        for (auto& o : PimpObj)
            if (o) o->SetActive(false);
        if (PimpObj[Which]) PimpObj[Which]->SetActive(true);
    }
}

void PimpPart::Next() {
    const int n = Choices();
    if (n == 0) return;
    // Wraps at the end: with four choices, 3 is followed by 0.
    WhichPimp = (WhichPimp + 1) % n;
    RefreshPimp(WhichPimp);
}

void PimpPart::Prev() {
    const int n = Choices();
    if (n == 0) return;
    // Adding n keeps the remainder from going negative: from 0 with four choices, (0 - 1 + 4) % 4
    // = 3.
    WhichPimp = (WhichPimp - 1 + n) % n;
    RefreshPimp(WhichPimp);
}

void PimpPart::DeclareFields(FieldRegistry& f) {
    f.Field("IdentityPimp", IdentityPimp);
    f.Field("WhichPimp", WhichPimp);
    f.Field("WhichMatId", WhichMatId);
    f.ReadOnly("Choices", [this] { return FieldValue(Choices()); });
    f.ReadOnly("Selected", [this] { return FieldValue(SelectedChoice()); });
}

}  // namespace isles
