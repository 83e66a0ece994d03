/*
 * Unlocks a card vehicle while its own object is inactive, and shows the unlock panel when that
 * becomes possible. Each Update copies the parent tag's values, then compares the stored card
 * count with MaxCards.
 */
#include "progression/VehiclePriceExternal.h"

#include "common/PrefsKeys.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "vehicles/VehicleManagerOld.h"

namespace isles {

void VehiclePriceExternal::Awake() {
    if (GameObject* gc = gameObject().scene().FindWithTag("GameController")) panel_ = gc->GetComponent<CardsShowFace>();
}

void VehiclePriceExternal::Update() {
    const VehiclePrice* parent = TheParent.get();
    if (!parent) return;
    CardsCollected = parent->CardsCollected;
    IsCollectibleVehicle = parent->IsCollectibleVehicle;
    WhichVehicle = parent->WhichVehicle;
    MaxCards = parent->MaxCards;
    const auto* vm = parent->gameObject().GetComponentInParent<VehicleManagerOld>();
    if (vm && vm->gameObject().activeInHierarchy()) {
        // Once the vehicle is active again, a panel still owed here is dropped.
        ShowUnlock = false;
        return;
    }
    if (!IsCollectibleVehicle || Prefs::GetInt(PrefsKeys::VehicleCards(WhichVehicle)) < MaxCards) return;
    const std::string bought = PrefsKeys::VehicleBought(WhichVehicle);
    if (Prefs::GetInt(bought) == 0) {
        // The first pass with enough cards, such as 3 of 3, stores the purchase and marks the
        // panel as owed. Later passes find the key set and wait for CardsFaceUp; ShowUnlock tells
        // this fresh unlock from a vehicle bought earlier, and clearing it shows the panel once.
        ShowUnlock = true;
        Prefs::SetInt(bought, 1);
    } else if (CardsShowFace* panel = panel_.get(); ShowUnlock && panel && VehiclePrice::CardsFaceUp(*panel)) {
        panel->ShowUnlock();
        ShowUnlock = false;
    }
}

void VehiclePriceExternal::DeclareFields(FieldRegistry& f) {
    f.Field("ShowUnlock", ShowUnlock);
    f.Field("WhichVehicle", WhichVehicle);
}

}  // namespace isles
