#pragma once
/// Races the player against the best run of every course. During a run it records the run
/// vehicle at every physics step, shows the stored ghost as a see-through copy of its vehicle
/// and the split against it at every checkpoint and at the finish; a finished run faster than
/// the stored one (or the first) becomes the course's ghost file. The "GhostsShown" prefs key
/// turns all of it off. It sits on the object tagged "GameController" and only watches the
/// challenge: no rule of the run depends on it.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/ghost/GhostCar.h"
#include "progression/ghost/GhostRecorder.h"
#include "progression/ghost/GhostRun.h"

namespace isles {

class Challenge;
class GameManagerChallengeFace;

class GhostRace : public Behaviour {
public:
    /// The hub whose challenge runs are watched (the one on this object when unset).
    Ref<GameManagerChallengeFace> TheMan;
    /// The split label on the HUD.
    Ref<Text> SplitText;
    /// The settings panel's off and on buttons.
    std::array<Ref<Button>, 2> GhostBtn;
    /// Where ghost files go; empty for the data folder's "ghosts".
    std::string Folder;
    /// Time between two kept samples (s); physics steps in between are interpolated.
    float SampleInterval = 0.04f;
    /// A checkpoint's split shows this long (s); the finish split stays until the next run.
    float SplitSeconds = 3;

    /// Ghosts are shown and recorded (the prefs key is unset or not 0).
    static bool Enabled();
    /// The course key of a challenge: its number for a world course, its map for a creative
    /// checkpoint map; empty for the creative game types without a course.
    static std::string CourseKey(const Challenge& challenge);
    /// Keeps a run as the author ghost of a creative map (the driver bot's validating run);
    /// shown on that map while the player has no ghost of their own. False when not written.
    bool KeepAuthorGhost(std::string_view mapName, GhostRun run) const;
    /// The next run is driven by the bot validating its map: no ghost is raced, and when it
    /// finishes it is kept as the map's author ghost (KeepAuthorGhost), never as the player's.
    void RecordAuthorRun() { authorPending_ = true; }

    // Settings handlers.
    void ShowGhosts();
    void HideGhosts();

    /// The copy drawn in the current run, if any.
    GhostCar* car() const { return car_.get(); }
    /// The ghost raced in the current run, if any.
    const std::optional<GhostRun>& ghost() const { return ghost_; }
    /// The recorder of the current run.
    const GhostRecorder& recorder() const { return recorder_; }

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    std::string folder() const;
    void BeginRun(Challenge& c);
    void EndRun();
    void DropGhost();
    void ShowSplit(float delta, float seconds);
    void UpdateButtons();
    GameObject* RunVehicle() const;
    const GameObject* LookSource(const std::string& kind) const;

    Ref<Challenge> run_;
    bool inRun_ = false;
    bool author_ = false, authorPending_ = false;
    std::string key_, lastKey_;
    int reached_ = 0;
    std::optional<GhostRun> ghost_;
    std::optional<float> ownBest_;
    Ref<GhostCar> car_;
    GhostRecorder recorder_;
    float splitHideAt_ = 0;
    bool splitHeld_ = false;
};

}  // namespace isles
