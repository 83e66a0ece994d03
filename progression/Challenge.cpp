/*
 * Runs a timed vehicle course from the entry prompt to the payout. Each challenge offers itself to
 * the shared game manager while the player is near, and once the manager is in a challenge only
 * the one it names as TheChallenge goes on. That one places the vehicle on its first frame, then
 * advances WhichPoint by checkpoint distance, or by collected cards in a creative course of type
 * 1. The run ends when the points are used up or the player is out of the vehicle; EndRun then
 * pays the reached tiers and releases the manager.
 */
#include "progression/Challenge.h"

#include <fmt/format.h>

#include "characters/Player.h"
#include "common/CoinBalance.h"
#include "progression/GameManagerChallengeFace.h"
#include "common/PrefsKeys.h"
#include "common/StandingPoint.h"
#include "progression/CardManager.h"
#include "progression/CreativeManagerFace.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "progression/CardManager.h"

namespace isles {
namespace {

// Skips an unset reference, so callers can pass optional scene objects without checking them.
void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
void Show(const Ref<Transform>& t, bool on) {
    if (t) t->gameObject().SetActive(on);
}

// A vehicle put down somewhere else keeps none of the speed it had.
void PutVehicle(GameObject& vehicle, Vector3 position, Quaternion rotation) {
    vehicle.transform().SetPositionAndRotation(position, rotation);
    if (auto* body = vehicle.GetComponent<Rigidbody>()) {
        body->velocity = Vector3::zero();
        body->angularVelocity = Vector3::zero();
    }
}

// Field names by tier, in the same index order as ChallengeTime and Reward.
constexpr const char* kTimeNames[3] = {"ChallengeTime0", "ChallengeTime1", "ChallengeTime2"};
constexpr const char* kRewardNames[3] = {"Reward0", "Reward1", "Reward2"};

}  // namespace

// The run's objects start hidden. For ChallengeHolder this matters beyond looks, because Update
// takes an inactive holder as the sign that FirstFrame has yet to run.
void Challenge::Awake() {
    if (CheckpointEffectPref)
        CheckpointEffect = gameObject().scene().Instantiate(CheckpointEffectPref, transform().position(), transform().rotation(), &transform());
    Show(CheckpointEffect, false);
    Show(StartPos, false);
    for (const auto& cp : CheckPoints) Show(cp, false);
    FindPartners();
    Show(ChallengeHolder, false);
}

void Challenge::FindPartners() {
    Scene& s = gameObject().scene();
    if (GameObject* p = s.FindWithTag("Player")) TheP = p->GetComponent<Player>();
    if (GameObject* gc = s.FindWithTag("GameController")) TheMan = gc->GetComponent<GameManagerChallengeFace>();
}

bool Challenge::PlayerInVehicle() const { return TheP && TheP->InVehicle && TheP->TheVehicle; }

void Challenge::Update() {
    const float now = Time::time();
    Show(CheckpointEffect, CheckpointEffectTimestamp > now);
    Title();
    GameManagerChallengeFace* man = TheMan.get();
    if (!man) return;
    if (!man->InChallenge) {
        // The prompt uses the distance measured in the previous frame, as PlayerDist is updated
        // just below. It also stays hidden while the manager still holds a PrevChallenge.
        Show(EnterChallengeHolder, !man->PrevChallenge && PlayerDist < OptDist);
        if (TheP && EnterChallengeObj) {
            PlayerDist = Vector3::Distance(TheP->transform().position(), EnterChallengeObj->position());
            if (PlayerDist < 10) man->TempChallenge = this;
            else if (man->TempChallenge.get() == this) man->TempChallenge = nullptr;
        }
        return;
    }
    // Type 0 starts at the first checkpoint and other types at AdventStartPos, which replaces the
    // position Title has just set. This and the turn below must come before FirstFrame, which
    // copies StartPos to the vehicle.
    if (IsCreativeChallenge && StartPos) {
        Transform* start = WhichGameType != 0 ? AdventStartPos.get() : (CheckPoints.empty() ? nullptr : CheckPoints.front().get());
        if (start) StartPos->SetPosition(start->position());
    }
    if (StartPos && FirstPos) StartPos->LookAt(FirstPos->position());
    Show(EnterChallengeHolder, false);
    // Every challenge gets this far while any run is on, which also hides their entry prompts; the
    // rest belongs to the selected one.
    if (man->TheChallenge.get() != this) return;

    IsActiveChallenge = true;
    UpdateStars(man->ChallengeTime);
    man->PrevChallenge = this;
    if (ChallengeHolder && !ChallengeHolder->activeSelf()) FirstFrame();
    ChallengeCheckpoint();
}

void Challenge::Title() {
    if (IsCreativeChallenge) {
        if (ChallengeDetailsText) ChallengeDetailsText->text = "挑战赛 " + NameChallenge;
        // Repeated every frame, even outside a run, so the start and the fireworks follow
        // checkpoints that are moved.
        if (!CheckPoints.empty()) {
            if (StartPos && CheckPoints.front()) StartPos->SetPosition(CheckPoints.front()->position());
            if (Fireworks && CheckPoints.back()) {
                Fireworks->transform().SetPosition(CheckPoints.back()->position());
                if (LastPos) Fireworks->transform().SetRotation(LastPos->rotation());
            }
        }
    } else if (ChallengeDetailsText) {
        ChallengeDetailsText->text = "挑战赛 " + Format::N0(static_cast<long long>(WhichChallenge));
    }
}

// Index 0 is the hardest limit. With limits of 60, 90 and 120 seconds, a time of 80 clears
// IsOneStar and keeps IsTwoStar and IsThreeStar set.
void Challenge::UpdateStars(float t) {
    IsOneStar = t <= ChallengeTime[0];
    IsTwoStar = t <= ChallengeTime[1];
    IsThreeStar = t <= ChallengeTime[2];
}

// Showing the holder here is what keeps Update from calling this again in the next frame. TheMan
// is used unchecked because Update has already returned if it is null.
void Challenge::FirstFrame() {
    WhichPoint = 0;
    Show(ChallengeHolder, true);
    if (TheP && TheP->TheVehicle && StartPos) {
        Vector3 start = StartPos->position();
        // A creative course starts on its first checkpoint, which may hang in the air: the car
        // waits out the countdown on the ground below it.
        if (IsCreativeChallenge)
            start = StandingPoint::Below(start, TheP->TheVehicle.get(), &TheP->gameObject()) + Vector3{0, StandingPoint::kVehicleClearance, 0};
        PutVehicle(*TheP->TheVehicle, start, StartPos->rotation());
    }
    TheMan->AddChallengeTime();
}

void Challenge::ChallengeCheckpoint() {
    const int n = static_cast<int>(CheckPoints.size());
    const bool inVehicle = PlayerInVehicle();
    // Tested before progress is made, so passing the last of 5 checkpoints sets WhichPoint to 5
    // and the run ends in the next Update.
    if (WhichPoint < n && inVehicle) {
        if (CheckPoints[WhichPoint]) PlayerDist = Vector3::Distance(TheP->transform().position(), CheckPoints[WhichPoint]->position());
        // Remembered each frame because EndRun still needs the vehicle after the player has left
        // it.
        VehicleChallenge = TheP->TheVehicle.get();
    } else {
        // The run ends; progress and markers still take this frame's step.
        EndRun(inVehicle);
    }

    if (IsCreativeChallenge && WhichGameType == 1) {
        // The card set does the counting here, so distance to a checkpoint plays no part and the
        // markers are not placed.
        if (CreaMan && CreaMan->AdventureCards) WhichPoint = CreaMan->AdventureCards->WhichPoint;
    } else if (!IsCreativeChallenge || WhichGameType == 0) {
        if (WhichPoint < n && PlayerDist < CheckPointMinDist) {
            // Placed before WhichPoint moves on, so the effect appears at the checkpoint just
            // passed; Update shows it for the next 3 seconds.
            if (CheckpointEffect && CheckPoints[WhichPoint])
                CheckpointEffect->transform().SetPositionAndRotation(CheckPoints[WhichPoint]->position(), CheckPoints[WhichPoint]->rotation());
            CheckpointEffectTimestamp = Time::time() + 3;
            ++WhichPoint;
        }
    }
    if (!IsCreativeChallenge || WhichGameType == 0) Markers();
}

void Challenge::Markers() {
    const int n = static_cast<int>(CheckPoints.size()), w = WhichPoint;
    // Gives null outside the list, so the callers below can ask for neighbours before the first or
    // after the last checkpoint.
    auto at = [&](int i) -> Transform* { return i >= 0 && i < n ? CheckPoints[i].get() : nullptr; };
    // Hides the marker when it is not wanted or has no checkpoint to stand on. Without a
    // checkpoint to face, it moves but keeps its rotation.
    auto place = [&](const Ref<Transform>& marker, int on, int facing, bool shown) {
        if (!marker) return;
        Transform* spot = shown ? at(on) : nullptr;
        marker->gameObject().SetActive(spot != nullptr);
        if (!spot) return;
        marker->SetPosition(spot->position());
        if (Transform* next = at(facing)) marker->LookAt(next->position());
    };
    // With 4 checkpoints and w = 2, FirstPos stands on 2 facing 3 and SecondPos on 3 with its
    // rotation kept. At w = 3 only LastPos is shown, on 3 and facing back to 2; at w = 4 all three
    // are hidden.
    place(LastPos, w, w - 1, w == n - 1);
    place(FirstPos, w, w + 1, w < n - 1);
    place(SecondPos, w + 1, w + 2, w + 1 < n);
}

// Tiers are paid from the easiest to the hardest, each test nested in the idea that a faster time
// also meets the slower limits. With limits of 60, 90 and 120, a time of 80 pays tier 2 and then
// tier 1. Each PayTier call overwrites RewardCoinsAwarded, so the last tier's value remains.
void Challenge::EndRun(bool inVehicle) {
    EndTime = Time::time() - StartTime;
    if (EndTime <= ChallengeTime[2] && inVehicle) {
        Debug::Log("Done");
        Prefs::SetInt(PrefsKeys::ChallengeCompleted(WhichChallenge), 1);
        Debug::Log("Done2");
        PayTier(2);
        if (EndTime <= ChallengeTime[1]) {
            Debug::Log("Done1");
            PayTier(1);
        }
        if (EndTime <= ChallengeTime[0]) {
            Debug::Log("Done0");
            PayTier(0);
            Show(Fireworks, true);
        }
    } else {
        // Too slow a finish and a left vehicle both end here, reported with no reward.
        TheMan->ChallengeComplete(0, EndTime);
        RewardCoinsAwarded = 0;
    }
    // A body left kinematic by the countdown would stay frozen where the run ended.
    if (VehicleChallenge)
        if (auto* body = VehicleChallenge->GetComponent<Rigidbody>()) body->isKinematic = false;
    // Only a player who left the vehicle is taken back to the entry; a driver who finished stays
    // where the course ended.
    if (!inVehicle) ResetObjs();
    // Releasing both fields sends the next Update back to the entry prompt branch.
    TheMan->TheChallenge = nullptr;
    TheMan->InChallenge = false;
}

// Pays a tier once per challenge: the stored star flag marks it as paid, and a repeat is still
// reported to the manager, with a reward of 0.
void Challenge::PayTier(int k) {
    const std::string key = PrefsKeys::ChallengeStar(WhichChallenge, k);
    if (Prefs::GetInt(key) != 0) {
        TheMan->ChallengeComplete(0, EndTime);
        RewardCoinsAwarded = 0;
        return;
    }
    Prefs::SetInt(key, 1);
    WhichReward = k;
    CoinBalance::Add(Mathf::RoundToInt(Reward[k]));
    TheMan->ChallengeComplete(Reward[k], EndTime);
    RewardCoinsAwarded = Reward[k];
}

void Challenge::ResetObjs() {
    if (EnterChallengeObj) {
        const Vector3 entry = EnterChallengeObj->position();
        if (VehicleChallenge) PutVehicle(*VehicleChallenge, entry, EnterChallengeObj->rotation());
        // The offset of 3 units puts the player beside the vehicle, which has just been moved to
        // the same entry point.
        if (TheP) TheP->transform().SetPosition(entry + Vector3{3, 0, 0});
    }
    Show(ChallengeHolder, false);
    if (TheMan) TheMan->TempChallenge = nullptr;
}

void Challenge::DeclareFields(FieldRegistry& f) {
    f.Field("IsCreativeChallenge", IsCreativeChallenge);
    f.Field("WhichChallenge", WhichChallenge);
    f.Field("WhichPoint", WhichPoint);
    f.Field("PlayerDist", PlayerDist);
    f.Field("CheckPointMinDist", CheckPointMinDist);
    f.Field("WhichReward", WhichReward);
    f.Field("StartTime", StartTime);
    f.Field("EndTime", EndTime);
    f.Field("IsOneStar", IsOneStar);
    f.Field("IsTwoStar", IsTwoStar);
    f.Field("IsThreeStar", IsThreeStar);
    f.Field("OptDist", OptDist);
    f.Field("IsActiveChallenge", IsActiveChallenge);
    f.Field("RewardCoinsAwarded", RewardCoinsAwarded);
    f.Field("MinHeight", MinHeight);
    f.Field("NameChallenge", NameChallenge);
    f.Field("WhichGameType", WhichGameType);
    f.ReadOnly("CheckPointCount", [this] { return FieldValue(static_cast<int>(CheckPoints.size())); });
    // The getters run after this loop has ended, so k is captured by value.
    for (int k = 0; k < 3; ++k) {
        f.ReadOnly(kTimeNames[k], [this, k] { return FieldValue(ChallengeTime[k]); });
        f.ReadOnly(kRewardNames[k], [this, k] { return FieldValue(Reward[k]); });
    }
}

}  // namespace isles
