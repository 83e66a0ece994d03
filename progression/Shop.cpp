/*
 * Offers Player.ShopCar for sale and rolls the displayed coin total toward the real balance. Other
 * code decides which vehicle is on offer by setting ShopCar; Update derives the prompt, the
 * confirmation and their texts from it and WantBuy on every frame. The handlers therefore mostly
 * change state and leave the buy prompt to the next Update. BuyVehicle records the purchase in
 * Prefs and takes the price from CoinBalance.
 */
#include "progression/Shop.h"

#include <cmath>

#include "common/PrefsKeys.h"
#include "common/CoinBalance.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/platform/AddressOpener.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handlers.h"
#include "engine/scene/Scene.h"
#include "progression/VehicleShop.h"
#include "vehicles/VehiclePrice.h"

namespace isles {
namespace {

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void Shop::Awake() {
    BindHandler("AllowBuyVehicle", [this](const HandlerArg&) { AllowBuyVehicle(); });
    BindHandler("CloseBuyVehicle", [this](const HandlerArg&) { CloseBuyVehicle(); });
    BindHandler("BuyVehicle", [this](const HandlerArg&) { BuyVehicle(); });
    BindHandler("OpenNoMoney", [this](const HandlerArg&) { OpenNoMoney(); });
    BindHandler("CloseNoMoney", [this](const HandlerArg&) { CloseNoMoney(); });
    // Both values start at the real balance, so the counter does not roll up from 0 when the scene
    // loads.
    PrevMoney = CurrentMoney = CoinBalance::Get();
}

void Shop::Start() {
    if (!TheP)
        if (GameObject* p = gameObject().scene().FindWithTag("Player")) TheP = p->GetComponent<PlayerFace>();
    if (!TheMan) TheMan = gameObject().GetComponent<GameManagerFace>();
    if (!TheVShop) TheVShop = gameObject().GetComponent<VehicleShop>();
}

void Shop::CoinDisp() {
    CurrentMoney = CoinBalance::Get();
    speed = 0;
    if (PrevMoney != CurrentMoney) {
        speed = std::abs(CurrentMoney - PrevMoney) / 20;
        PrevMoney += CurrentMoney > PrevMoney ? speed : -speed;
    }
    // The gap is measured after this frame's step, and only a rising balance counts. A gain of
    // 1050 steps by 52.5 and leaves 997.5, so no sound plays; a gain of 2000 leaves 1900, and the
    // sound repeats every 0.1 seconds until the gap is 1000 or less.
    StartMove = CurrentMoney - PrevMoney > 1000;
    if (StartMove && Time::time() >= checkTimestamp) {
        checkTimestamp = Time::time() + 0.1f;
        if (TopUpSound) TopUpSound->Play();
    }
}

void Shop::Update() {
    CoinDisp();
    // Each step is a twentieth of what is left, so the gap shrinks without a last full step.
    // Rounding makes the text show the exact balance once the gap is below half a coin.
    if (TotalMoneyText) TotalMoneyText->text = Format::N0(static_cast<long long>(std::nearbyint(PrevMoney)));
    GameObject* car = TheP ? TheP->ShopCar.get() : nullptr;
    const bool map = TheMan && TheMan->IsMap;
    const VehiclePrice* price = car ? car->GetComponentInChildren<VehiclePrice>(true) : nullptr;
    if (price && !map) {
        Show(BuyPromt, !WantBuy);
        Show(BuyPart, WantBuy);
        std::string label, buy;
        // The card test comes first here and in BuyVehicle, so a vehicle with both flags set is
        // treated as a card vehicle in both.
        if (price->IsCollectibleVehicle) {
            label = "收集卡片 ";
            buy = " 好 ";
        } else if (price->IsRateVehicle) {
            label = "    ";
            buy = " OK ";
        } else {
            label = Format::N0(static_cast<long long>(price->ThePrice));
            buy = "买";
        }
        if (PriceText) PriceText->text = label;
        if (BuyText) BuyText->text = buy;
    } else {
        Show(BuyPromt, false);
        Show(BuyPart, false);
        // With no car on offer, or with the map open, the confirmation is dropped, so the next
        // offer starts at the prompt.
        WantBuy = false;
    }
}

void Shop::BuyVehicle() {
    GameObject* car = TheP ? TheP->ShopCar.get() : nullptr;
    VehiclePrice* p = car ? car->GetComponentInChildren<VehiclePrice>(true) : nullptr;
    if (!p) return;
    if (p->IsCollectibleVehicle) {
        // A card vehicle costs no coins here. The local car is still valid after ToggleShop, which
        // clears ShopCar when it closes the showroom.
        if (TheMan) TheMan->HuntVehicleCards = car;
        WantBuy = false;
        if (VehicleShop* shop = TheVShop.get(); shop && shop->IsShop) shop->ToggleShop();
        return;
    }
    const int balance = CoinBalance::Get();
    if (balance < p->ThePrice) {
        OpenNoMoney();
        // The price is widened before the subtraction. A price of 5000 with a balance of 3200
        // shows 1,800 missing; a balance equal to the price is enough to buy.
        if (MoreMoneyText) MoreMoneyText->text = Format::N0(static_cast<long long>(p->ThePrice) - balance);
        return;
    }
    const std::string key = PrefsKeys::VehicleBought(p->WhichVehicle);
    Prefs::SetInt(key, 1);
    CoinBalance::Add(-static_cast<int64_t>(p->ThePrice));
    if (p->IsRateVehicle && !StorePage.empty()) AddressOpener::Open(StorePage);
    Debug::Logf("{} {}", p->WhichVehicle, Prefs::GetInt(key));
    p->ManualUpdate();
    // Clearing the offer makes the next Update hide both buy panels and reset WantBuy.
    if (TheP) TheP->ShopCar = nullptr;
}

void Shop::OpenNoMoney() { Show(NoMoney, true); }

void Shop::CloseNoMoney() { Show(NoMoney, false); }

void Shop::DeclareFields(FieldRegistry& f) {
    f.Field("WantBuy", WantBuy);
    f.Field("PrevMoney", PrevMoney);
    f.Field("CurrentMoney", CurrentMoney);
    f.Field("StartMove", StartMove);
}

}  // namespace isles
