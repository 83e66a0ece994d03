/*
 * Runs the showroom: browsing vehicles, offering the unbought ones to Shop, and buying and fitting
 * parts in customise mode. The handlers mainly change IsShop, IsPimp, WhichVehicle and ActivePimp,
 * and Update derives the visible panels from them on each frame. A vehicle sale goes through
 * Player.ShopCar and is completed by Shop, while part sales are handled here. Part ownership and
 * the fitted choice live in Prefs, so the labels and PimpPart read the same state.
 */
#include "progression/VehicleShop.h"

#include "common/PrefsKeys.h"
#include "common/CoinBalance.h"
#include "engine/core/Format.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handlers.h"
#include "engine/scene/Scene.h"
#include "progression/PimpManager.h"
#include "progression/Shop.h"
#include "vehicles/VehicleManagerOld.h"
#include "vehicles/VehiclePrice.h"

namespace isles {
namespace {

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void Interactable(const Ref<Button>& b, bool on) {
    if (b) b->interactable = on;
}

void PutAt(GameObject& go, const Transform* spot) {
    if (!spot) return;
    go.transform().SetPosition(spot->position());
    // Without this a falling or moving body would keep its old speed at the new place.
    if (auto* body = go.GetComponent<Rigidbody>()) body->velocity = Vector3::zero();
}

}  // namespace

void VehicleShop::Awake() {
    // The adapter passes the shop and the handler argument to each function, though only
    // RefreshMainPimpBtns reads the argument, as the part's index.
    auto bind = [this](const char* name, auto fn) { BindHandler(name, [this, fn](const HandlerArg& a) { fn(*this, a); }); };
    bind("ToggleShop", [](VehicleShop& s, const HandlerArg&) { s.ToggleShop(); });
    bind("ShopNext", [](VehicleShop& s, const HandlerArg&) { s.Next(); });
    bind("ShopPrev", [](VehicleShop& s, const HandlerArg&) { s.Prev(); });
    bind("JumpToLocation", [](VehicleShop& s, const HandlerArg&) { s.JumpToLocation(); });
    bind("TogglePimp", [](VehicleShop& s, const HandlerArg&) { s.TogglePimp(); });
    bind("RefreshMainPimpBtns", [](VehicleShop& s, const HandlerArg& a) { s.RefreshMainPimpBtns(a.Int()); });
    bind("Buy", [](VehicleShop& s, const HandlerArg&) { s.Buy(); });
    bind("Select", [](VehicleShop& s, const HandlerArg&) { s.Select(); });
}

void VehicleShop::Start() {
    if (!TheP)
        if (GameObject* p = gameObject().scene().FindWithTag("Player")) TheP = p->GetComponent<PlayerFace>();
    if (!TheMan) TheMan = gameObject().GetComponent<GameManagerFace>();
    if (!TheShop) TheShop = gameObject().GetComponent<Shop>();
}

GameObject* VehicleShop::ShownVehicle() const {
    // An index outside the list gives null, and PriceOf and PimpsOf accept null, so callers can
    // chain them without a check of their own.
    if (WhichVehicle < 0 || WhichVehicle >= static_cast<int>(TheVehicles.size())) return nullptr;
    return TheVehicles[WhichVehicle].get();
}

VehiclePrice* VehicleShop::PriceOf(const GameObject* vehicle) const {
    return vehicle ? vehicle->GetComponentInChildren<VehiclePrice>(true) : nullptr;
}

PimpManager* VehicleShop::PimpsOf(const GameObject* vehicle) const {
    return vehicle ? vehicle->GetComponent<PimpManager>() : nullptr;
}

void VehicleShop::ToggleShop() {
    if (IsShop) {
        // Closing changes only the flag and the offer; the next Update switches the panels and
        // cameras and leaves customise mode if it was on.
        IsShop = false;
        if (TheP) TheP->ShopCar = nullptr;
        return;
    }
    IsShop = true;
    // Opened from a vehicle, the showroom starts at that vehicle. If it is not in the list, the
    // last index shown is kept.
    if (const PlayerFace* p = TheP.get(); p && p->InVehicle && p->TheVehicle)
        for (size_t i = 0; i < TheVehicles.size(); ++i)
            if (TheVehicles[i] == p->TheVehicle) WhichVehicle = static_cast<int>(i);
}

void VehicleShop::Next() {
    if (IsPimp) {
        // In customise mode the same buttons browse the active part's choices, so the vehicle
        // cannot change under the part being edited.
        if (ActivePimp) ActivePimp->Next();
        return;
    }
    const int n = static_cast<int>(TheVehicles.size());
    if (n > 0) WhichVehicle = (WhichVehicle + 1) % n;
}

void VehicleShop::Prev() {
    if (IsPimp) {
        if (ActivePimp) ActivePimp->Prev();
        return;
    }
    const int n = static_cast<int>(TheVehicles.size());
    // Adding n keeps the left side from going negative, since % keeps the sign in C++: with 5
    // vehicles, index 0 gives (0 - 1 + 5) % 5 = 4.
    if (n > 0) WhichVehicle = (WhichVehicle - 1 + n) % n;
}

void VehicleShop::JumpToLocation() {
    PlayerFace* p = TheP.get();
    GameObject* shown = ShownVehicle();
    auto* vm = shown ? shown->GetComponent<VehicleManagerOld>() : nullptr;
    // The jump works only for a player on foot. The player goes to the right door and the
    // companion to the left; a missing door leaves that character in place.
    if (!p || p->InVehicle || p->TheVehicle || !vm) return;
    PutAt(p->gameObject(), vm->RightDoor.get());
    if (GameObject* companion = p->TheCompanion.get()) PutAt(*companion, vm->LeftDoor.get());
}

void VehicleShop::TogglePimp() {
    if (!IsPimp) {
        IsPimp = true;
        RefreshMainPimpBtns(0);
    } else {
        LeavePimp();
    }
}

void VehicleShop::LeavePimp() {
    // Browsing changes what the vehicle shows, so the stored choice is put back on leaving.
    // ActivePimp stays set until an Update runs with IsPimp false.
    if (ActivePimp) ActivePimp->ResetSelection();
    IsPimp = false;
}

void VehicleShop::RefreshMainPimpBtns(int WhichOne) {
    PimpManager* pm = PimpsOf(ShownVehicle());
    if (!pm || WhichOne < 0 || WhichOne >= static_cast<int>(pm->ThePimps.size())) return;
    // The old part returns to its stored choice before the switch, so a choice that was only
    // browsed does not stay on the vehicle.
    if (ActivePimp) ActivePimp->ResetSelection();
    for (auto& b : MainPimpBtns)
        if (b) b->gameObject().SetActive(false);
    ActivePimp = pm->ThePimps[WhichOne];
    // All buttons were hidden above, so those beyond the vehicle's parts stay hidden. With 4 parts
    // and 9 buttons, the first 4 are shown; parts beyond the button list get no button.
    for (size_t i = 0; i < pm->ThePimps.size() && i < MainPimpBtns.size(); ++i) {
        Button* b = MainPimpBtns[i].get();
        if (!b) continue;
        b->gameObject().SetActive(true);
        b->interactable = true;
        if (const PimpPart* part = pm->ThePimps[i].get())
            if (auto* img = b->gameObject().GetComponent<Image>()) img->sprite = part->RepImg;
    }
    // The active part's button is disabled, which also marks it as the current one. This has to
    // follow the loop, which enables every button it shows.
    if (WhichOne < static_cast<int>(MainPimpBtns.size())) Interactable(MainPimpBtns[WhichOne], false);
    if (ActivePimp) ActivePimp->ResetSelection();
}

void VehicleShop::Buy() {
    PimpPart* part = ActivePimp.get();
    if (!IsPimp || !part) return;
    const int p = part->WhichPimp;
    if (p < 0 || p >= static_cast<int>(part->Prices.size())) return;
    const int price = part->Prices[p];
    const int balance = CoinBalance::Get();
    if (balance < price) {
        if (Shop* shop = TheShop.get()) {
            shop->OpenNoMoney();
            // The shortage is written to Shop's panel, so vehicles and parts share one message.
            if (shop->MoreMoneyText) shop->MoreMoneyText->text = Format::N0(static_cast<long long>(price) - balance);
        }
        return;
    }
    // Buying records ownership only; the part is fitted when Select stores the choice.
    Prefs::SetInt(PrefsKeys::PimpBought(part->VehicleNumber(), part->IdentityPimp, p), 1);
    CoinBalance::Add(-static_cast<int64_t>(price));
}

void VehicleShop::Select() {
    PimpPart* part = ActivePimp.get();
    if (!IsPimp || !part) return;
    const int w = part->VehicleNumber();
    // Only an owned choice can be stored as fitted. The vehicle already shows it from browsing,
    // and ResetSelection later reads the stored number.
    if (Prefs::GetInt(PrefsKeys::PimpBought(w, part->IdentityPimp, part->WhichPimp)) == 1)
        Prefs::SetInt(PrefsKeys::PimpFitted(w, part->IdentityPimp), part->WhichPimp);
}

void VehicleShop::CustomiseLabels() {
    if (CustToggleText) CustToggleText->text = "CLOSE";
    Show(ShopToggle, false);
    const PimpPart* part = ActivePimp.get();
    if (!part) return;
    const int p = part->WhichPimp;
    // The number shown counts from 0, so a part with 5 choices runs from 0/4 to 4/4.
    if (PimpPartNoText) PimpPartNoText->text = std::to_string(p) + "/" + std::to_string(part->Choices() - 1);
    const int w = part->VehicleNumber();
    if (Prefs::GetInt(PrefsKeys::PimpBought(w, part->IdentityPimp, p)) == 1) {
        Interactable(BuyBtn, false);
        // An owned choice can be selected only if it is not the fitted one already.
        Interactable(SelectBtn, part->SelectedChoice() != p);
        if (PimpPriceText) PimpPriceText->text = "OWNED";
    } else {
        // A choice without an entry in Prices shows an empty price and cannot be bought.
        const bool priced = p >= 0 && p < static_cast<int>(part->Prices.size());
        if (PimpPriceText) PimpPriceText->text = priced ? Format::N0(static_cast<long long>(part->Prices[p])) : "";
        Interactable(BuyBtn, priced);
        Interactable(SelectBtn, false);
    }
}

void VehicleShop::Update() {
    const bool creative = TheMan && TheMan->IsCreative, map = TheMan && TheMan->IsMap;
    if (IsPimp) {
        CustomiseLabels();
    } else {
        Show(ShopToggle, !creative && !map);
        // Outside customise mode no part is active, so the next entry starts without a part from
        // another vehicle.
        ActivePimp = nullptr;
        if (CustToggleText) CustToggleText->text = "CUSTOMISE";
    }
    Show(JumpBtn, !IsPimp);
    Show(MapToggle, !IsShop);
    Show(DefaultCam, !IsShop);
    Show(VehicleCam, IsShop);
    Show(ShopUi, IsShop);
    Show(CloseShow, IsShop);
    Show(PimpHud, IsPimp);
    if (!IsShop) {
        Show(CustomiseBtn, false);
        // PimpHud was set from the old flag above, so it disappears on the next Update.
        if (IsPimp) LeavePimp();
        // Returning here leaves ShopCar alone while the showroom is closed, so an offer set
        // elsewhere, such as for a vehicle the player stands by, survives.
        return;
    }
    GameObject* shown = ShownVehicle();
    const VehiclePrice* price = PriceOf(shown);
    if (price && !price->IsBought) {
        // This hands an unbought vehicle to Shop, which shows its price and prompt. Customising is
        // closed because it is open only to bought vehicles.
        if (TheP) TheP->ShopCar = shown;
        Show(CustomiseBtn, false);
        if (IsPimp) LeavePimp();
    } else {
        // The button needs both a bought price tag and a PimpManager. A vehicle without a price
        // tag also ends up here and gets neither the button nor an offer.
        Show(CustomiseBtn, PimpsOf(shown) && price && price->IsBought);
        if (TheP) TheP->ShopCar = nullptr;
    }
}

void VehicleShop::DeclareFields(FieldRegistry& f) {
    f.Field("IsShop", IsShop);
    f.Field("WhichVehicle", WhichVehicle);
    f.Field("IsPimp", IsPimp);
    f.Field("ActivePimp", ActivePimp);
    f.ReadOnly("Shown", [this] {
        const GameObject* v = ShownVehicle();
        return FieldValue(v ? v->name : std::string());
    });
}

}  // namespace isles
