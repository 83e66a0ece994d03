#pragma once
/// A vehicle's price tag: how the player comes to own it (coins, from the start, its cards or
/// the store page), whether it is owned, and the board over it that shows the price to a player
/// standing close. A card vehicle unlocks itself once its cards are found.
#include "common/ManualUpdatable.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace isles {

class CardsShowFace;
class VehicleShopFace;

class VehiclePrice : public ManualUpdatable {
public:
    /// A mirror of the W + "Bought" key.
    bool IsBought = false;
    /// The vehicle's number in the persisted keys (10..99).
    int WhichVehicle = 0;
    /// Coins.
    int ThePrice = 0;
    /// The price label on the board.
    Ref<Text> PriceText;
    /// Owned from the start.
    bool DefaultVehicle = false;
    /// Unlocked by opening the store page.
    bool IsRateVehicle = false;
    /// Unlocked by its cards.
    bool IsCollectibleVehicle = false;
    /// Cards that unlock it (the scene sets 3 for card vehicles).
    int MaxCards = 10;
    int CardsCollected = 0;
    /// The price board over the vehicle.
    Ref<GameObject> Details;
    Ref<Transform> TheP;
    /// The board shows within this distance (m).
    float MinDist = 5;
    /// Distance to the player, or to the showroom camera while the showroom is open (m).
    float Dist = 0;
    Ref<VehicleShopFace> TheVShop;
    /// The unlock panel is owed.
    bool ShowUnlock = false;

    /// The scheduler's pass: the card unlock, the ownership mirror and the board.
    void ManualUpdate() override;
    /// True when all three cards of the card panel lie face-up.
    static bool CardsFaceUp(const CardsShowFace& panel);

    void Awake() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    Ref<CardsShowFace> panel_;
};

}  // namespace isles
