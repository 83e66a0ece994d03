#pragma once
/// The buy prompt for the vehicle the player stands by (or the showroom shows), the "not enough
/// coins" panel, and the coin total with its rolling counter. On the GameController object.
#include <string>

#include "common/GameManagerFace.h"
#include "common/PlayerFace.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace isles {

class VehicleShop;

class Shop : public Behaviour {
public:
    /// The prompt offering the vehicle, and the confirmation part.
    Ref<GameObject> BuyPromt, BuyPart;
    /// The player asked to buy; the confirmation shows.
    bool WantBuy = false;
    Ref<Text> PriceText, TotalMoneyText;
    /// The panel that says the coins are not enough.
    Ref<GameObject> NoMoney;
    /// The missing amount, and the confirm button's label.
    Ref<Text> MoreMoneyText, BuyText;
    /// The balance shown, rolling toward the real one.
    double PrevMoney = 0;
    double CurrentMoney = 0;
    /// The top-up sound plays again after this game time.
    float checkTimestamp = 0;
    /// The counter rolls up by more than 1000 coins.
    bool StartMove = false;
    /// Coins the counter moved this frame.
    double speed = 0;
    Ref<AudioSource> TopUpSound;
    Ref<PlayerFace> TheP;
    Ref<GameManagerFace> TheMan;
    Ref<VehicleShop> TheVShop;
    /// The store page a rate vehicle opens (a setting).
    std::string StorePage;

    void AllowBuyVehicle() { WantBuy = true; }
    void CloseBuyVehicle() { WantBuy = false; }
    /// Buys Player.ShopCar: starts its card hunt, or pays its price, or says what is missing.
    void BuyVehicle();
    void OpenNoMoney();
    void CloseNoMoney();
    /// The rolling counter's step: 5 % of the gap per frame.
    void CoinDisp();

    void Awake() override;
    void Start() override;
    void Update() override;
    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles
