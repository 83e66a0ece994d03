// GameManager's side of the timed challenges: entering, the countdown and clock, the
// completion panel and closing it.
#include <string>

#include <fmt/format.h>

#include "core/GameManager.h"
#include "characters/GrapplingHook.h"
#include "common/PrefsKeys.h"
#include "common/Transition.h"
#include "progression/CreativeManagerFace.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "progression/CardManager.h"

namespace isles {
namespace {

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
template <typename T>
void ShowOf(const Ref<T>& c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

// Uncouples the trailer the vehicle tows, if any.
void Uncouple(VehicleManagerOld* vm) {
    if (!vm || !vm->TheTrailer) return;
    // A coupled object without a Trailer component has no DisengageTrailer to call, so only the
    // vehicle's own link is cleared.
    if (Trailer* trailer = vm->TheTrailer->GetComponent<Trailer>()) trailer->DisengageTrailer();
    else vm->TheTrailer = nullptr;
}

void PlaceAt(GameObject& go, Vector3 position, Quaternion rotation) {
    go.transform().SetPositionAndRotation(position, rotation);
    // A moved body keeps its old motion, so both velocities are cleared or the object would drive
    // or spin off from its new place.
    if (auto* body = go.GetComponent<Rigidbody>()) {
        body->velocity = Vector3::zero();
        body->angularVelocity = Vector3::zero();
    }
}

}  // namespace

// Promotes the challenge at hand from TempChallenge to TheChallenge and raises InChallenge, which
// switches ChallengeManager to its running branch. The countdown is not set here: that takes
// AddChallengeTime.
void GameManager::EnterChallenge() {
    Challenge* c = TempChallenge.get();
    // Without a challenge at hand the run could never end.
    if (!c) return;
    // Only an adventure map's card set is reset: any other reset would act on a map that is not loaded.
    if (c->IsCreativeChallenge && c->WhichGameType == 1 && c->CreaMan)
        if (CardManager* cards = c->CreaMan->AdventureCards.get()) cards->ResetPr();
    InChallenge = true;
    TheChallenge = c;
    if (auto* t = gameObject().GetComponent<Transition>()) {
        t->TransitionTime = 1;
        t->AddTime();
    }
}

// Works from PrevChallenge and PrevCar, so both are cleared only after the placing and the
// challenge's own reset. With PrevChallenge unset those two steps are skipped and the rest still
// runs.
void GameManager::CloseChallengeFinished() {
    Show(ChallengeCompleteHolder, false);
    if (Challenge* c = PrevChallenge.get()) {
        if (Transform* entry = c->EnterChallengeObj.get()) {
            // The player goes 3 units along world x because the car takes the entry point itself:
            // an entry at (10, 0, 5) puts the player at (13, 0, 5). The offset does not turn with
            // the entry's rotation.
            if (TheP) TheP->transform().SetPosition(entry->position() + Vector3{3, 0, 0});
            if (PrevCar) PlaceAt(*PrevCar, entry->position(), entry->rotation());
        }
        c->VehicleChallenge = nullptr;
        c->WhichPoint = 0;
        Show(c->ChallengeHolder, false);
        Show(c->Fireworks, false);
        c->IsActiveChallenge = false;
    }
    // An empty PrevChallenge lets ChallengeManager prompt again; with TempChallenge emptied too,
    // the prompt waits until a challenge is at hand.
    InChallenge = false;
    PrevCar = nullptr;
    PrevChallenge = nullptr;
    TempChallenge = nullptr;
    if (auto* t = gameObject().GetComponent<Transition>()) {
        t->TransitionTime = 3;
        t->AddTime();
    }
    Show(CreativeChallengeRate, false);
}

// Only displays the figures it is given; no money is paid here. PrevChallenge must already be set
// for the rating object to be decided, else the method stops after the texts.
void GameManager::ChallengeComplete(float RewardMoney, float TheT) {
    Show(ChallengeCompleteHolder, true);
    if (RewardText) RewardText->text = "+" + Format::N0(static_cast<double>(RewardMoney));
    if (ChallengeFinishedTimeText) ChallengeFinishedTimeText->text = Format::N2(static_cast<double>(TheT)) + " s";
    const Challenge* c = PrevChallenge.get();
    if (!c) return;
    if (!c->IsCreativeChallenge) {
        Show(CreativeChallengeRate, false);
    } else if (const CreativeManagerFace* cm = c->CreaMan.get(); cm && cm->ActiveMapId != 0) {
        if (Prefs::GetInt(PrefsKeys::MapRated(cm->LoadedMap)) == 0) Show(CreativeChallengeRate, true);
    }
}

// Sets two clocks: CounterTime is the absolute end that decides when the run starts,
// DisplayCounterTime the remainder that ChallengeManager counts down for the text. Called at time
// 50, they become 53 and 3.
void GameManager::AddChallengeTime() {
    CounterTime = Time::time() + 3;
    DisplayCounterTime = 3;
}

// A challenge is driven free: whatever the hook tows is let go.
void GameManager::ReleaseTowedObject() {
    if (!TheHook)
        if (GameObject* go = gameObject().scene().FindWithTag("GrappleHook")) TheHook = go->GetComponent<GrapplingHook>();
    GrapplingHook* hook = TheHook.get();
    GameObject* towed = hook ? hook->TheObjectPull.get() : nullptr;
    // An object without a Rigidbody on itself or a parent stays on the hook, and IsGrapple is left
    // alone.
    if (!towed || !towed->GetComponentInParent<Rigidbody>()) return;
    IsGrapple = false;
    hook->TheObjectPull = nullptr;
}

void GameManager::ChallengeManager() {
    const float now = Time::time();
    if (TempChallenge && !TempChallenge->gameObject().activeInHierarchy()) TempChallenge = nullptr;
    Challenge* c = TheChallenge.get();
    GameObject* vehicle = TheP ? TheP->TheVehicle.get() : nullptr;
    if (InChallenge) {
        ReleaseTowedObject();
        CardHunt = false;
        const bool stars[3] = {c && c->IsOneStar, c && c->IsTwoStar, c && c->IsThreeStar};
        if (ChallengeTimeTargetText) {
            std::string target;
            // The first set flag in index order ends the loop; with none set the text is blank.
            for (int k = 0; k < 3 && target.empty(); ++k)
                if (stars[k]) target = Format::G7(c->ChallengeTime[k]) + " S";
            ChallengeTimeTargetText->text = target;
            ShowOf(ChallengeTimeTargetText, true);
        }
        for (int k = 0; k < 3; ++k) {
            ShowOf(RuntimeStars[k], stars[k]);
            ShowOf(EndtimeStars[k], stars[k]);
        }
        // Overwritten only while there is a vehicle, so a player who gets out mid-run still leaves
        // CloseChallengeFinished a car to bring back.
        if (vehicle) PrevCar = vehicle;
        DisplayCounterTime -= Time::deltaTime();
        auto* body = vehicle ? vehicle->GetComponent<Rigidbody>() : nullptr;
        if (CounterTime > now) {
            // The number is rounded, so 2.6 s left reads 3 and 2.4 reads 2; from 0.2 s down the go
            // text replaces it.
            ShowOf(CounterStartText, DisplayCounterTime > 0.2f);
            if (CounterStartText) CounterStartText->text = std::to_string(Mathf::RoundToInt(DisplayCounterTime));
            ShowOf(CounterStartGoText, DisplayCounterTime <= 0.2f);
            if (vehicle) {
                // Kinematic keeps physics from moving the car before the start; the run branch
                // below has to undo it, or the vehicle would stay frozen.
                if (body) body->isKinematic = true;
                if (c && c->StartPos) vehicle->transform().SetRotation(c->StartPos->rotation());
                Uncouple(SeatedVehicle());
            }
            ChallengeTime = 0;
            ShowOf(ChallengeTimeText, false);
            // Rewritten on each countdown frame, so it ends up at the last frame before the run.
            if (c) c->StartTime = now;
        } else {
            ShowOf(CounterStartText, false);
            ShowOf(CounterStartGoText, false);
            if (vehicle) {
                if (body) body->isKinematic = false;
                Uncouple(SeatedVehicle());
            }
            ChallengeTime += Time::deltaTime();
            if (ChallengeTimeText) ChallengeTimeText->text = Format::N2(static_cast<double>(ChallengeTime)) + " S";
            ShowOf(ChallengeTimeText, true);
        }
    } else {
        // The target time and the run stars stay as the run left them.
        ShowOf(ChallengeTimeText, false);
        ShowOf(CounterStartText, false);
        ShowOf(CounterStartGoText, false);
    }
    // A pending completion panel blocks every prompt until it is closed.
    const bool prompt = TempChallenge && TheP && TheP->InVehicle && !InChallenge && !PrevChallenge && !ShopOpen();
    Show(ChallengePrompt, prompt);
    if (prompt) DescribeChallenge(*TempChallenge);
}

}  // namespace isles

namespace isles {

void GameManager::DescribeChallenge(const Challenge& challenge) {
    if (ChallengePromptTitle) ChallengePromptTitle->text = challenge.CourseName.empty() ? "Challenge" : challenge.CourseName;
    if (!ChallengePromptTimes) return;
    // Stored fastest first: three, two and one star.
    const auto& t = challenge.ChallengeTime;
    // Rounded to whole seconds: times of 30, 45 and 60 read "Stars at 30 / 45 / 60 s".
    ChallengePromptTimes->text = fmt::format("Stars at {} / {} / {} s", Format::N0(t[0]), Format::N0(t[1]), Format::N0(t[2]));
}

}  // namespace isles
