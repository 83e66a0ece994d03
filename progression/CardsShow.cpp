/*
 * Shows a card set on a 3D stage and a panel, and handles the unlock panel. The set in TheMan is
 * chosen from outside, and Refresh reads which of its card objects are inactive and lets the
 * matching stage cards turn. Opening switches the stage on before the panel, and closing does the
 * reverse.
 */
#include "progression/CardsShow.h"

#include "common/PrefsKeys.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handlers.h"
#include "progression/CardMove.h"

namespace isles {
namespace {

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void CardsShow::Awake() {
    BindHandler("CloseHolder", [this](const HandlerArg&) { CloseHolder(); });
    BindHandler("CloseUnlock", [this](const HandlerArg&) { CloseUnlock(); });
}

// Does no range check on i; the callers here pass 0 to 2.
CardMove* CardsShow::Move(int i) const { return BlockCards[i] ? BlockCards[i]->GetComponent<CardMove>() : nullptr; }

void CardsShow::ShowHolder() {
    Show(CardRenderHolder, true);
    Refresh();
    Show(Holder, true);
}

void CardsShow::Refresh() {
    CardManager* set = TheMan.get();
    if (!set) return;
    for (int i = 0; i < 3; ++i) {
        if (MeshRenderer* face = TheCardsMat[i].get(); face && set->CarImg) face->sharedMaterial = set->CarImg;
        if (UnlockCarSpriteShow) UnlockCarSpriteShow->sprite = set->UnlockCarImg;
        CardMove* move = Move(i);
        const Card* card = set->TheCards[i].get();
        // An inactive card object counts as found; an empty card slot does not, and its stage card
        // stays face-down.
        if (card && !card->gameObject().activeSelf()) {
            if (CardCollected <= 2) ++CardCollected;
            // A card not yet turning starts from fully face-down, while one already turning is
            // left alone, so another Refresh does not restart it.
            if (move && !move->ShouldMove) move->ResetState();
            if (move) move->ShouldMove = true;
        } else if (move) {
            move->ShouldMove = false;
        }
    }
}

void CardsShow::ResetCards() {
    Show(CardRenderHolder, true);
    for (int i = 0; i < 3; ++i)
        if (CardMove* move = Move(i)) move->ResetState();
}

void CardsShow::CloseHolder() {
    Show(Holder, false);
    const CardManager* set = TheMan.get();
    for (int i = 0; i < 3; ++i) {
        const Card* card = set ? set->TheCards[i].get() : nullptr;
        // Clears ShouldMove on the found cards, so the next ShowHolder plays their turn from the
        // start.
        if (CardMove* move = Move(i); move && card && !card->gameObject().activeSelf()) move->ResetState();
    }
    Show(CardRenderHolder, false);
}

void CardsShow::ShowUnlock() {
    Show(UnlockVehicleShow, true);
    Show(UnlockVehicleShowUI, true);
}

void CardsShow::CloseUnlock() {
    Show(UnlockVehicleShow, false);
    Show(UnlockVehicleShowUI, false);
    if (const CardManager* set = TheMan.get()) {
        const std::string key = PrefsKeys::VehicleCards(set->WhichVehicle);
        // This is the counter Card::WasCollected raises. Once it holds 4, closing the panel again
        // changes nothing.
        if (Prefs::GetInt(key) == 3) Prefs::SetInt(key, 4);
    }
}

void CardsShow::DeclareFields(FieldRegistry& f) {
    f.Field("CardCollected", CardCollected);
    f.Field("TheMan", TheMan);
}

}  // namespace isles
