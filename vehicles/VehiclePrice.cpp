/*
 * Keeps a vehicle's ownership in the persisted keys and shows or hides its price board by
 * distance. Awake stores ownership of a default vehicle first, then looks up the player, shop and
 * card panel and runs one ManualUpdate, so the mirror and board are right from the start. Each
 * later pass settles the card unlock before it reads ownership back, and the board follows from
 * that.
 */
#include "vehicles/VehiclePrice.h"

#include <cmath>

#include "common/CardsShowFace.h"
#include "common/PrefsKeys.h"
#include "common/VehicleShopFace.h"
#include "engine/core/Format.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace isles {

void VehiclePrice::Awake() {
    if (DefaultVehicle) Prefs::SetInt(PrefsKeys::VehicleBought(WhichVehicle), 1);
    if (IsCollectibleVehicle) CardsCollected = Prefs::GetInt(PrefsKeys::VehicleCards(WhichVehicle));
    Scene& scene = gameObject().scene();
    if (GameObject* p = scene.FindWithTag("Player")) TheP = &p->transform();
    if (GameObject* gc = scene.FindWithTag("GameController")) {
        TheVShop = gc->GetComponent<VehicleShopFace>();
        panel_ = gc->GetComponent<CardsShowFace>();
    }
    ManualUpdate();
}

bool VehiclePrice::CardsFaceUp(const CardsShowFace& panel) {
    for (const auto& card : panel.BlockCards) {
        if (!card) return false;
        // Adding 360 before the remainder brings small negative angles into 0..360: -90 becomes
        // 270 and fails, while -0.0005 becomes 359.9995 and passes. An empty card list counts as
        // face-up, a missing card does not.
        const float yaw = std::fmod(card->transform().localEulerAngles().y + 360.f, 360.f);
        if (yaw > 1e-3f && yaw < 360.f - 1e-3f) return false;
    }
    return true;
}

void VehiclePrice::ManualUpdate() {
    const std::string bought = PrefsKeys::VehicleBought(WhichVehicle);
    if (IsCollectibleVehicle) {
        CardsCollected = Prefs::GetInt(PrefsKeys::VehicleCards(WhichVehicle));
        if (CardsCollected >= MaxCards) {
            // The unlock takes at least two passes: the first stores ownership and raises
            // ShowUnlock, a later one opens the panel once the cards have turned. A vehicle
            // already owned does not raise the flag, so the panel opens once per unlock.
            if (Prefs::GetInt(bought) == 0) {
                ShowUnlock = true;
                Prefs::SetInt(bought, 1);
            } else if (CardsShowFace* panel = panel_.get(); ShowUnlock && panel && CardsFaceUp(*panel)) {
                panel->ShowUnlock();
                ShowUnlock = false;
            }
        }
    }
    IsBought = Prefs::GetInt(bought) != 0;

    const VehicleShopFace* shop = TheVShop.get();
    // The showroom camera stands in for the player while the shop is open. With neither at hand,
    // the pass ends and leaves Dist and the board as they were.
    const Transform* from = shop && shop->IsShop && shop->TheCam ? &shop->TheCam->transform() : TheP.get();
    if (!from) return;
    Dist = Vector3::Distance(transform().position(), from->position());
    if (Dist < MinDist) {
        if (Text* label = PriceText.get()) {
            // The card count wins when a vehicle is also marked as a rate vehicle: two of three
            // cards read "2 / 3".
            if (IsCollectibleVehicle) label->text = std::to_string(CardsCollected) + " / " + std::to_string(MaxCards);
            else if (IsRateVehicle) label->text = "    ";
            else label->text = Format::N0(static_cast<long long>(ThePrice));
        }
        if (Details) Details->SetActive(!IsBought);
    } else if (Details) {
        Details->SetActive(false);
    }
}

void VehiclePrice::DeclareFields(FieldRegistry& f) {
    f.Field("IsBought", IsBought);
    f.Field("WhichVehicle", WhichVehicle);
    f.Field("ThePrice", ThePrice);
    f.Field("DefaultVehicle", DefaultVehicle);
    f.Field("IsRateVehicle", IsRateVehicle);
    f.Field("IsCollectibleVehicle", IsCollectibleVehicle);
    f.Field("MaxCards", MaxCards);
    f.Field("CardsCollected", CardsCollected);
    f.Field("MinDist", MinDist);
    f.Field("Dist", Dist);
    f.Field("ShowUnlock", ShowUnlock);
}

}  // namespace isles
