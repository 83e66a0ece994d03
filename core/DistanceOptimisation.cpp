/*
 * Awake finds the player and the shop, adjusts MinDist and registers coin groups; each
 * ManualUpdate then works in one of two modes. Coin mode swaps the real coins with the display and
 * returns early. Object mode first works out OverrideDisable from the vehicle's cards or the
 * trailer's cargo state, then switches TheMesh by distance.
 */
#include "core/DistanceOptimisation.h"

#include "core/Optimisation.h"
#include "common/PrefsKeys.h"
#include "core/Rotate.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "vehicles/VehiclePrice.h"
#include "vehicles/Trailer.h"

namespace isles {

void DistanceOptimisation::Awake() {
    Scene& scene = gameObject().scene();
    TheP = scene.FindWithTag("Player");
    if (GameObject* gc = scene.FindWithTag("GameController")) TheShop = gc->GetComponent<VehicleShop>();
    // Replaces whatever MinDist held, so a configured value takes effect only in reverse mode.
    if (!IsCoins && !ReverseDist) MinDist = 300;
    // A vehicle already bought has its stored card count overwritten with 4.
    if (TheMesh)
        if (auto* price = TheMesh->GetComponentInChildren<VehiclePrice>(true))
            if (Prefs::GetInt(PrefsKeys::VehicleBought(price->WhichVehicle)) == 1)
                Prefs::SetInt(PrefsKeys::VehicleCards(price->WhichVehicle), 4);
    // Coin groups add themselves to the scheduler's list, provided a scheduler is found at this
    // moment.
    if (IsCoins)
        if (Optimisation* opt = Optimisation::Find()) opt->TheCoins.push_back(&gameObject());
}

// With no player, distances are measured from the world origin.
Vector3 DistanceOptimisation::PlayerPosition() const {
    return TheP ? TheP->transform().position() : Vector3{};
}

void DistanceOptimisation::ManualUpdate() {
    const Vector3 player = PlayerPosition();
    if (IsCoins) {
        if (CoinShow)
            if (auto* spin = CoinShow->GetComponent<Rotate>())
                spin->SetEnabled(Vector3::Distance(CoinShow->transform().position(), player) < kCoinDist);
        // Exactly 200 m still counts as near. Both switches use this one flag, so coins and
        // display are not shown together.
        const bool far = Vector3::Distance(transform().position(), player) > kCoinDist;
        if (TheCoins) TheCoins->SetActive(!far);
        if (CoinShow) CoinShow->SetActive(far);
        return;
    }
    if (!TheMesh) return;
    Trailer* trailer = TheMesh->GetComponent<Trailer>();
    IsTrailer = trailer != nullptr;
    // A price component takes precedence: the trailer rule applies only to a mesh without one.
    if (auto* price = TheMesh->GetComponentInChildren<VehiclePrice>(true)) {
        cardsCollected = Prefs::GetInt(PrefsKeys::VehicleCards(price->WhichVehicle));
        const int bought = Prefs::GetInt(PrefsKeys::VehicleBought(price->WhichVehicle));
        OverrideDisable = Optimisation::CardOverride(cardsCollected, price->MaxCards, bought);
    } else {
        // A trailer stays on at any distance while it has a target vehicle and is its ship's
        // active cargo.
        OverrideDisable = IsTrailer && trailer->TargetVehicle && trailer->ShipManager &&
                          trailer->ShipManager->ActiveCargo.get() == TheMesh.get();
    }
    // The mesh can be measured from another object's position; without a TargetTransform this
    // object's own is used.
    const Vector3 target = TargetTransform ? TargetTransform->position() : transform().position();
    const float d = Vector3::Distance(player, target);
    const bool shop = TheShop && TheShop->IsShop;
    // Reverse mode ignores both the shop and the override. Otherwise, with MinDist 300, a mesh 350
    // m away is switched off unless the showroom is open or OverrideDisable is set; at exactly 300
    // m it is on in either mode.
    if (ReverseDist)
        TheMesh->SetActive(!(d < MinDist));
    else
        TheMesh->SetActive(!(d > MinDist && !shop && !OverrideDisable));
}

void DistanceOptimisation::DeclareFields(FieldRegistry& f) {
    f.Field("MinDist", MinDist);
    f.Field("IsCoins", IsCoins);
    f.Field("ReverseDist", ReverseDist);
    f.Field("OverrideDisable", OverrideDisable);
}

}  // namespace isles
