/*
 * Keeps the found state of three cards in the preferences, by card index and vehicle number, and
 * mirrors it in which card objects are active. Awake loads that state, after clearing it for an
 * adventure set, and Update repeats the load at intervals while following the hunt every frame.
 * The hunt runs through the shared game manager: its HuntVehicleCards selects the set, and the set
 * answers with MapLocation and CardHunt.
 */
#include "progression/CardManager.h"

#include "common/PrefsKeys.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "progression/Challenge.h"
#include "progression/CreativeManagerFace.h"

namespace isles {

int CardManager::GetInt() const { return Mathf::RoundToInt(Prefs::GetFloat(PrefsKeys::CreativeMapNumber(MapName))); }

void CardManager::ResetPr() {
    // With no map the number is 0, and zeroing its keys would wipe vehicle 0's cards.
    if (MapName.empty()) return;
    WhichPoint = 0;
    WhichVehicle = GetInt();
    for (int k = 0; k < 3; ++k) {
        Prefs::SetInt(PrefsKeys::CardCollected(k, WhichVehicle), 0);
        if (Card* c = TheCards[k].get()) {
            c->WhichVehicle = WhichVehicle;
            c->Collected = false;
        }
    }
}

bool CardManager::CardActive(int k) const {
    const Card* c = k >= 0 && k < 3 ? TheCards[k].get() : nullptr;
    return c && c->gameObject().activeSelf();
}

// Scans from the top, so a hunt goes through the cards backwards: with cards 0 and 2 left it gives
// 2, then 0, then -1.
int CardManager::LastActiveCard() const {
    for (int k = 2; k >= 0; --k)
        if (CardActive(k)) return k;
    return -1;
}

void CardManager::Refresh() {
    for (int k = 0; k < 3; ++k) {
        Card* card = TheCards[k].get();
        if (!card) continue;
        card->WhichVehicle = WhichVehicle;
        const std::string key = PrefsKeys::CardCollected(k, WhichVehicle);
        if (card->Collected) {
            // Only the change from 0 to 1 counts, so repeated refreshes of a collected card leave
            // WhichPoint alone.
            if (Prefs::GetInt(key) == 0) ++WhichPoint;
            Prefs::SetInt(key, 1);
        } else {
            // Chosen before this card's visibility is updated, hence the second look below: if
            // card 2 is the target and its stored flag hides it here, a hunting set moves on to
            // the next active card.
            HuntTarget = LastActiveCard();
            card->gameObject().SetActive(Prefs::GetInt(key) != 1);
            if (!CardActive(HuntTarget) && HuntMyCards) HuntTarget = LastActiveCard();
        }
    }
}

void CardManager::Awake() {
    // The reset has to come first, or Refresh would hide the cards found in an earlier run.
    if (IsAdventureCards) ResetPr();
    Refresh();
}

void CardManager::Start() {
    if (!TheMan) TheMan = GameManagerFace::Find();
}

void CardManager::Update() {
    if (IsAdventureCards) {
        WhichVehicle = GetInt();
        for (auto& c : TheCards)
            if (c) c->WhichVehicle = WhichVehicle;
        if (CreativeManagerFace* cm = CreativeMan.get())
            if (Challenge* ch = cm->CreativeChallenge.get(); ch && !ch->gameObject().activeSelf()) {
                // The set goes away with its challenge and skips the hunt and the timed refresh.
                gameObject().SetActive(false);
                return;
            }
        ChallengeCompleted = true;
        for (int k = 0; k < 3; ++k) ChallengeCompleted = ChallengeCompleted && Prefs::GetInt(PrefsKeys::CardCollected(k, WhichVehicle)) == 1;
    }
    Hunt();
    if (Time::time() >= timestamp) {
        timestamp = Time::time() + CheckRate;
        Refresh();
    }
}

void CardManager::Hunt() {
    GameManagerFace* gm = TheMan.get();
    if (!gm) return;
    if (gm->HuntVehicleCards && gm->HuntVehicleCards == HuntVehicleCards) {
        HuntMyCards = true;
        gm->MapLocation = TargetCard;
        gm->CardHunt = true;
    } else {
        HuntMyCards = false;
        // A non-null match has taken the branch above, so equality here means that both references
        // are empty.
        if (gm->HuntVehicleCards == HuntVehicleCards) gm->CardHunt = false;
    }
    // The hunted card was found: the marker moves on to the next card, and the hunt ends with
    // the last one.
    if (HuntMyCards && !CardActive(HuntTarget)) {
        HuntTarget = LastActiveCard();
        if (HuntTarget < 0) {
            gm->HuntVehicleCards = nullptr;
            HuntMyCards = false;
            gm->MapLocation = Vector3::zero();
            gm->CardHunt = false;
        }
    }
    // CardActive also checks the index range and the reference, which makes the array access below
    // valid even after the target became -1.
    if (HuntMyCards && CardActive(HuntTarget)) {
        TargetCard = TheCards[HuntTarget]->transform().position();
        gm->MapLocation = TargetCard;
    }
}

void CardManager::DeclareFields(FieldRegistry& f) {
    f.Field("WhichVehicle", WhichVehicle);
    f.Field("IsAdventureCards", IsAdventureCards);
    f.Field("MapName", MapName);
    f.Field("ChallengeCompleted", ChallengeCompleted);
    f.Field("WhichPoint", WhichPoint);
    f.Field("HuntMyCards", HuntMyCards);
    f.Field("HuntTarget", HuntTarget);
    f.Field("CheckRate", CheckRate);
    f.Field("TargetCard", TargetCard);
}

}  // namespace isles
