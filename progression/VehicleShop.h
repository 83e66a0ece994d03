#pragma once
/// The vehicle showroom, a mode of the game scene: the orbit camera visits each of the world's
/// vehicles where it stands, an unowned one is offered by the buy prompt, an owned one with
/// customisable parts can be customised (browse, buy, select), and the player can jump to the
/// vehicle on show. On the GameController object.
#include <string>
#include <vector>

#include "common/GameManagerFace.h"
#include "common/PlayerFace.h"
#include "common/VehicleShopFace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/PimpPart.h"

namespace isles {

class PimpManager;
class Shop;
class VehiclePrice;

class VehicleShop : public VehicleShopFace {
public:
    // IsShop, TheVehicles, WhichVehicle and TheCam are declared on VehicleShopFace.
    /// The world camera rig and the showroom camera rig.
    Ref<GameObject> DefaultCam, VehicleCam;
    Ref<GameObject> ShopUi;
    /// The button that closes the showroom.
    Ref<GameObject> CloseShow;
    /// The HUD's button that opens it.
    Ref<GameObject> ShopToggle;
    Ref<GameObject> MapToggle;
    Ref<GameObject> CustomiseBtn;
    /// Customise mode.
    bool IsPimp = false;
    Ref<GameObject> PimpHud;
    Ref<Text> PimpPriceText, PimpPartNoText;
    Ref<GameObject> JumpBtn;
    /// One button per part of the vehicle on show.
    std::vector<Ref<Button>> MainPimpBtns;
    /// The part being customised.
    Ref<PimpPart> ActivePimp;
    Ref<Button> BuyBtn, SelectBtn;
    Ref<Text> CustToggleText;
    Ref<PlayerFace> TheP;
    Ref<GameManagerFace> TheMan;
    Ref<Shop> TheShop;

    /// Opens or closes the showroom; opening it while driving a listed vehicle shows that one.
    void ToggleShop();
    /// Steps the vehicle on show, or in customise mode the active part's choice.
    void Next();
    void Prev();
    /// On foot only: the player to the shown vehicle's right door, the companion to its left.
    void JumpToLocation();
    /// The CUSTOMISE / CLOSE button.
    void TogglePimp();
    /// Makes part WhichOne of the shown vehicle the active part.
    void RefreshMainPimpBtns(int WhichOne);
    /// Buys the browsed choice of the active part.
    void Buy();
    /// Fits the browsed choice when it is owned.
    void Select();

    /// The vehicle on show, or null.
    GameObject* ShownVehicle() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    void LeavePimp();
    void CustomiseLabels();
    VehiclePrice* PriceOf(const GameObject* vehicle) const;
    PimpManager* PimpsOf(const GameObject* vehicle) const;
};

}  // namespace isles
