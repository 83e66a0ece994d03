#pragma once
/// Checks that a challenge map can be finished: runs its course with the driver bot in the
/// player's vehicle, and reports the finish time and stars, or the checkpoint the bot could not
/// reach; a finished run is kept as the map's author ghost. Used by the editor's "Validate"
/// button and by `isles --validate-map`.
#include <functional>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "progression/CourseBot.h"

namespace isles {

class CreativeManager;
class Challenge;
struct MapData;

/// How long the bot may go without reaching its next checkpoint.
struct MapValidationSettings {
    /// At least this long (s), and at least the map's one-star time.
    float minStall = 60;
};

/// Where a validation stands.
enum class MapValidationState { Idle, Running, Finished, Failed };

class MapValidation : public Behaviour {
public:
    MapValidationSettings settings;
    MapValidationState State = MapValidationState::Idle;
    /// The run's time on finishing (s), and the stars it earns (0..3).
    float FinishTime = 0;
    int Stars = 0;
    /// The checkpoint not reached (1-based), on failure.
    int FailedCheckpoint = 0;
    /// A line for the player: the result or why the check could not run.
    std::string Message;
    /// Called once when the validation finishes or fails.
    std::function<void(const MapValidation&)> Done;

    /// Runs `map` through `creative` and starts the bot on it; false (with Message) when the
    /// map is no challenge with checkpoints or the player has no vehicle.
    bool Begin(CreativeManager& creative, const MapData& map);
    bool done() const { return State == MapValidationState::Finished || State == MapValidationState::Failed; }

    void Update() override;
    void OnDestroy() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    void Fail(std::string why);
    CourseBot bot_;
    Ref<Challenge> challenge_;
    int lastPoint_ = -1;
    float lastProgressTime_ = 0, stallLimit_ = 0, beginTime_ = 0;
    bool started_ = false;
};

}  // namespace isles
