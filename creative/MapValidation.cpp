/*
 * Drives one bot run of a challenge map as a small state machine. Begin resets the last result,
 * checks the map, runs it through the creative manager and enters the challenge. Update then polls
 * the shared challenge state every frame: it waits out the countdown, starts the bot, and follows
 * WhichPoint until the run finishes, ends early or stalls. Finishing and Fail both set State and
 * Message before calling Done.
 */
#include "creative/MapValidation.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/GameManager.h"
#include "creative/CreativeManager.h"
#include "creative/MapFile.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "progression/Challenge.h"
#include "progression/ghost/GhostRace.h"

namespace isles {

// A refusal returns false with State at Idle and Message set, and Done is not called, so the
// caller has to act on the return value. Calling it during a run stops the bot and drops that run
// without a report.
bool MapValidation::Begin(CreativeManager& creative, const MapData& map) {
    bot_.Stop();
    State = MapValidationState::Idle;
    FinishTime = 0;
    Stars = FailedCheckpoint = 0;
    started_ = false;
    if (map.KnownType() != MapType::Challenge) {
        Message = "only challenge maps can be validated";
        return false;
    }
    const bool hasCheckpoint = std::any_of(map.objects.begin(), map.objects.end(), [](const MapObject& o) { return o.nameId == "CheckPoint"; });
    if (!hasCheckpoint) {
        Message = "the map has no checkpoint";
        return false;
    }
    GameManager* gm = creative.TheMan.get();
    if (!gm || !creative.CreativeChallenge) {
        Message = "the game is not ready to run maps";
        return false;
    }
    creative.RunMap(map);
    Challenge* c = creative.CreativeChallenge.get();
    // The earlier check looked at the map data; this one looks at the points the challenge really
    // holds after RunMap. Update counts against this list.
    if (c->CheckPoints.empty()) {
        Message = "the map has no checkpoint";
        return false;
    }
    // Straight into the run, as accepting the challenge's prompt does.
    gm->TempChallenge = c;
    // The bot's finished run becomes the map's author ghost.
    if (auto* ghosts = gm->gameObject().GetComponent<GhostRace>()) ghosts->RecordAuthorRun();
    gm->EnterChallenge();
    challenge_ = c;
    beginTime_ = Time::time();
    State = MapValidationState::Running;
    lastPoint_ = -1;
    // The longer of the two limits wins: with minStall 60, a ChallengeTime[2] of 90 gives 90 s and
    // one of 45 gives 60 s.
    stallLimit_ = std::max(settings.minStall, c->ChallengeTime[2]);
    Message.clear();
    return true;
}

// Done runs last, so the callback already sees done() true and the final Message.
void MapValidation::Fail(std::string why) {
    bot_.Stop();
    State = MapValidationState::Failed;
    Message = std::move(why);
    if (Done) Done(*this);
}

void MapValidation::Update() {
    // Leaving Running is what keeps Done to a single call per run.
    if (State != MapValidationState::Running) return;
    Challenge* c = challenge_.get();
    auto* gm = dynamic_cast<GameManager*>(GameManagerFace::Find());
    if (!c || !gm) return Fail("the challenge went away");
    const float now = Time::time();
    const int n = static_cast<int>(c->CheckPoints.size());
    if (!started_) {
        // The bot takes over once the countdown has put the vehicle on the start line.
        if (!gm->InChallenge || gm->TheChallenge.get() != c) return Fail("the challenge did not start");
        // The countdown stamps the start time each of its frames; the bot waits it out.
        if (gm->CounterTime > now || c->StartTime <= beginTime_) {
            // This wait is measured from Begin against minStall alone; stallLimit_ applies only
            // once the bot drives.
            if (now - beginTime_ > settings.minStall) return Fail("the countdown never ended");
            return;
        }
        if (std::string error = bot_.Start(gameObject().scene(), CourseBotAim::Challenge); !error.empty()) return Fail(error);
        started_ = true;
        // The stall clock starts with the bot, so the countdown does not use up time for the first
        // checkpoint.
        lastPoint_ = c->WhichPoint;
        lastProgressTime_ = now;
    }
    // This test has to come before the next one: InChallenge is off after a completed run too, and
    // only WhichPoint at n tells it from a run that broke off.
    if (c->WhichPoint >= n && !gm->InChallenge) {
        bot_.Stop();
        FinishTime = c->EndTime;
        Stars = 0;
        // Each limit met earns one star, and a time equal to the limit counts. With limits 30, 45
        // and 60, a time of 40 s meets two of them.
        for (float limit : c->ChallengeTime) Stars += FinishTime <= limit ? 1 : 0;
        State = MapValidationState::Finished;
        Message = fmt::format("finished in {:.1f} s: {} star{}", FinishTime, Stars, Stars == 1 ? "" : "s");
        if (Done) Done(*this);
        return;
    }
    if (!gm->InChallenge) return Fail(fmt::format("the run ended before checkpoint {} of {}", c->WhichPoint + 1, n));
    bot_.Aim();
    if (c->WhichPoint != lastPoint_) {
        lastPoint_ = c->WhichPoint;
        lastProgressTime_ = now;
    } else if (now - lastProgressTime_ > stallLimit_) {
        // WhichPoint counts from 0, so a run stuck at WhichPoint 2 of 5 reports checkpoint 3.
        FailedCheckpoint = c->WhichPoint + 1;
        Fail(fmt::format("checkpoint {} of {} was not reached in {:.0f} s", FailedCheckpoint, n, stallLimit_));
    }
}

// Stops the bot without calling Done, so destruction during a run reports no result.
void MapValidation::OnDestroy() { bot_.Stop(); }

void MapValidation::DeclareFields(FieldRegistry& f) {
    f.ReadOnly("State", [this] { return FieldValue(static_cast<int>(State)); });
    f.ReadOnly("FinishTime", [this] { return FieldValue(FinishTime); });
    f.ReadOnly("Stars", [this] { return FieldValue(Stars); });
    f.ReadOnly("FailedCheckpoint", [this] { return FieldValue(FailedCheckpoint); });
    f.ReadOnly("Message", [this] { return FieldValue(Message); });
}

}  // namespace isles
