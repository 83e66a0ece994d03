/*
 * Follows the challenge manager and turns its state into ghost runs: LateUpdate notices a course
 * starting or ending, shows splits and poses the ghost, while FixedUpdate feeds the recorder.
 * BeginRun loads the stored ghost and EndRun decides whether the new run is saved. The key_ field
 * links them: while it is empty nothing is recorded or loaded, which is how disabled ghosts and
 * courses without a key are skipped. The ghost's data and its drawn car are separate, so splits
 * work even when no car could be built.
 */
#include "progression/ghost/GhostRace.h"

#include <utility>

#include "characters/Player.h"
#include "common/PrefsKeys.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "progression/Challenge.h"
#include "progression/GameManagerChallengeFace.h"
#include "progression/ghost/GhostFile.h"
#include "progression/ghost/GhostSplit.h"

namespace isles {

// Ghosts are on until the player turns them off: an unset preference reads as 1.
bool GhostRace::Enabled() { return Prefs::GetInt(std::string(PrefsKeys::GhostsShown), 1) != 0; }

// An empty key means the course has no ghosts: a creative one with no name or with a game type
// other than 0.
std::string GhostRace::CourseKey(const Challenge& c) {
    if (!c.IsCreativeChallenge) return GhostKeyForChallenge(c.WhichChallenge);
    return c.WhichGameType == 0 && !c.NameChallenge.empty() ? GhostKeyForMap(c.NameChallenge) : std::string();
}

std::string GhostRace::folder() const { return Folder.empty() ? GhostFile::DefaultFolder() : Folder; }

// Takes its own copy of the run because it replaces the key with the map's. A run without samples
// is refused; otherwise an earlier author ghost is replaced whatever its time.
bool GhostRace::KeepAuthorGhost(std::string_view mapName, GhostRun run) const {
    if (run.samples.empty()) return false;
    run.courseKey = GhostKeyForMap(mapName);
    return GhostFile::Save(folder(), run, GhostOwner::Author);
}

void GhostRace::Awake() {
    if (!TheMan) TheMan = gameObject().GetComponent<GameManagerChallengeFace>();
    BindHandler("ShowGhosts", [this](const HandlerArg&) { ShowGhosts(); });
    BindHandler("HideGhosts", [this](const HandlerArg&) { HideGhosts(); });
    if (SplitText) SplitText->gameObject().SetActive(false);
    UpdateButtons();
}

// Takes effect at the next BeginRun; a run already under way gets no ghost, as its key was settled
// at the start.
void GhostRace::ShowGhosts() {
    Prefs::SetInt(std::string(PrefsKeys::GhostsShown), 1);
    UpdateButtons();
}

void GhostRace::HideGhosts() {
    Prefs::SetInt(std::string(PrefsKeys::GhostsShown), 0);
    // A run under way goes on without its ghost and is not kept.
    DropGhost();
    recorder_.Cancel();
    // With the key empty FixedUpdate cannot start the recorder again, while run_ stays set so that
    // EndRun still closes the run.
    key_.clear();
    if (SplitText) SplitText->gameObject().SetActive(false);
    UpdateButtons();
}

void GhostRace::UpdateButtons() {
    const bool on = Enabled();
    // Just the button that would change the setting can be pressed: the first while ghosts are on,
    // the second while they are off.
    if (GhostBtn[0]) GhostBtn[0]->interactable = on;
    if (GhostBtn[1]) GhostBtn[1]->interactable = !on;
}

GameObject* GhostRace::RunVehicle() const {
    Player* p = run_ ? run_->TheP.get() : nullptr;
    return p && p->InVehicle ? p->TheVehicle.get() : nullptr;
}

// Matches kind against object names, trying the player's vehicle first. The result is null when
// nothing matches and the player is on foot.
const GameObject* GhostRace::LookSource(const std::string& kind) const {
    if (const GameObject* mine = RunVehicle(); mine && mine->name == kind) return mine;
    if (TheMan)
        for (const auto& e : TheMan->TheVehScript.entries())
            if (e.ref && e.ref->gameObject().name == kind) return &e.ref->gameObject();
    // A kind no longer in the world is drawn as the vehicle of this run.
    return RunVehicle();
}

// Resets what the last run left before the early returns, so a course without a key cannot show an
// old ghost or split.
void GhostRace::BeginRun(Challenge& c) {
    run_ = &c;
    inRun_ = true;
    // The pending mark is used up by whichever run starts next, even if that course is not a
    // creative one.
    author_ = std::exchange(authorPending_, false) && c.IsCreativeChallenge;
    reached_ = 0;
    key_ = Enabled() ? CourseKey(c) : std::string();
    ghost_.reset();
    ownBest_.reset();
    splitHeld_ = false;
    if (SplitText) SplitText->gameObject().SetActive(false);
    if (key_.empty()) return;
    lastKey_ = key_;
    // An author run is driven without a ghost to race.
    if (author_) return;
    const std::string dir = folder();
    if (auto own = GhostFile::Load(dir, key_, GhostOwner::Own)) {
        // Read before the move below. It stays as the time to beat even if the file holds no
        // samples and the ghost is dropped.
        ownBest_ = own->finishTime;
        ghost_ = std::move(own);
    } else if (c.IsCreativeChallenge) {
        ghost_ = GhostFile::Load(dir, key_, GhostOwner::Author);
    }
    if (!ghost_ || ghost_->samples.empty()) {
        ghost_.reset();
        return;
    }
    if (const GameObject* source = LookSource(ghost_->vehicleKind)) {
        car_ = GhostCar::Build(gameObject().scene(), *source);
        car_->Show(ghost_->PoseAt(0));
    }
}

void GhostRace::DropGhost() {
    if (car_) gameObject().scene().Destroy(&car_->gameObject());
    car_ = nullptr;
    ghost_.reset();
}

void GhostRace::EndRun() {
    // A course torn down mid-run (a creative map unloaded) ends it unfinished.
    Challenge* c = run_.get();
    const int n = c ? static_cast<int>(c->CheckPoints.size()) : 0;
    // Leaving the course early, or being out of the vehicle at the end, makes the run unfinished
    // and nothing is saved. A course without checkpoints cannot be finished.
    const bool finished = c && recorder_.recording() && n > 0 && c->WhichPoint >= n && RunVehicle();
    if (finished) {
        // Uses the ghost, so it has to come before DropGhost. Zero seconds keeps the final split
        // up until the next run begins.
        if (ghost_) ShowSplit(c->EndTime - ghost_->finishTime, 0);
        GhostRun run = recorder_.Finish(c->EndTime);
        if (author_) KeepAuthorGhost(c->NameChallenge, std::move(run));
        else if (!ownBest_ || run.finishTime < *ownBest_) GhostFile::Save(folder(), run, GhostOwner::Own);
    }
    recorder_.Cancel();
    DropGhost();
    run_ = nullptr;
    inRun_ = false;
    author_ = false;
    key_.clear();
}

// A negative delta means ahead of the ghost: 31.2 against 32.0 gives -0.8. The text hides after
// the given seconds, or is held when they are zero or less.
void GhostRace::ShowSplit(float delta, float seconds) {
    if (!SplitText) return;
    const GhostSplit split{delta};
    SplitText->text = split.Text();
    SplitText->color = split.Tint();
    SplitText->gameObject().SetActive(true);
    splitHeld_ = seconds <= 0;
    splitHideAt_ = Time::time() + seconds;
}

void GhostRace::FixedUpdate() {
    GameManagerChallengeFace* man = TheMan.get();
    // Nothing is recorded during the countdown.
    if (!run_ || key_.empty() || !man || Time::time() < man->CounterTime) return;
    if (!recorder_.recording()) {
        // Recording starts on the first physics step of the clock.
        GameObject* vehicle = RunVehicle();
        // On foot the start is put off, and the next physics step tries again.
        if (!vehicle) return;
        recorder_.Begin(key_, *vehicle, SampleInterval);
    }
    recorder_.Step(Time::fixedTime() - run_->StartTime, Time::fixedDeltaTime());
}

void GhostRace::LateUpdate() {
    GameManagerChallengeFace* man = TheMan.get();
    if (!man) return;
    Challenge* c = man->InChallenge ? man->TheChallenge.get() : nullptr;
    // inRun_ is kept beside run_ because run_ turns null when its course is destroyed, and that
    // run must still be ended. Ending comes before beginning, so a direct change of course handles
    // both in one frame.
    if (inRun_ && (!run_ || c != run_.get())) EndRun();
    if (c && !inRun_) BeginRun(*c);
    if (run_) {
        const bool counting = Time::time() < man->CounterTime;
        // Held at 0 during the countdown, so the ghost waits at its starting pose.
        const float now = counting ? 0 : Time::time() - run_->StartTime;
        const int n = static_cast<int>(run_->CheckPoints.size());
        // Catches up with the course's counter: if it rose by two since the last frame, both
        // checkpoints get the same time. A ghost with fewer checkpoints gives no split for the
        // extra ones.
        for (; !counting && reached_ < run_->WhichPoint && reached_ < n; ++reached_) {
            recorder_.Checkpoint(now);
            if (ghost_ && reached_ < static_cast<int>(ghost_->checkpointTimes.size()))
                ShowSplit(now - ghost_->checkpointTimes[reached_], SplitSeconds);
        }
        if (car_ && ghost_) {
            // Past its own finish the ghost is gone, as a car that crossed the line would be.
            const bool shown = now <= ghost_->LastSampleTime();
            car_->gameObject().SetActive(shown);
            if (shown) car_->Show(ghost_->PoseAt(now));
        }
    }
    if (SplitText && !splitHeld_ && SplitText->gameObject().activeSelf() && Time::time() >= splitHideAt_)
        SplitText->gameObject().SetActive(false);
}

void GhostRace::DeclareFields(FieldRegistry& f) {
    f.Field("SampleInterval", SampleInterval);
    f.Field("SplitSeconds", SplitSeconds);
    // True for as long as the ghost car exists, even while it is hidden past its finish.
    f.ReadOnly("Racing", [this] { return FieldValue(car_ != nullptr); });
    f.ReadOnly("Recording", [this] { return FieldValue(recorder_.recording()); });
    // The stored ghost of the last course run, read back through the file reader.
    f.ReadOnly("StoredGhostTime", [this] {
        // Uses lastKey_ because key_ is cleared when a run ends. The file is read again at each
        // query, and -1 means there is no usable one.
        auto run = lastKey_.empty() ? std::nullopt : GhostFile::Load(folder(), lastKey_, GhostOwner::Own);
        return FieldValue(run ? run->finishTime : -1.f);
    });
    f.ReadOnly("StoredAuthorGhostTime", [this] {
        auto run = lastKey_.empty() ? std::nullopt : GhostFile::Load(folder(), lastKey_, GhostOwner::Author);
        return FieldValue(run ? run->finishTime : -1.f);
    });
    f.ReadOnly("StoredGhostCheckpoints", [this] {
        auto run = lastKey_.empty() ? std::nullopt : GhostFile::Load(folder(), lastKey_, GhostOwner::Own);
        return FieldValue(run ? static_cast<int>(run->checkpointTimes.size()) : -1);
    });
}

}  // namespace isles
