// `isles --validate-map FILE`: the map's challenge driven by the bot in a headless game.
#include <cstdio>

#include <fmt/format.h>

#include "app/GameApp.h"
#include "app/StopSignals.h"
#include "creative/CreativeManager.h"
#include "creative/MapValidation.h"
#include "engine/core/Debug.h"
#include "engine/scene/Engine.h"

namespace isles {
namespace {

// Game time the world has to come up, and the longest a validation may run.
constexpr double kWorldWait = 60, kLongestRun = 3600;

// Called only for a status other than Ok; one without its own case gets the general message.
const char* ReadFailure(MapReadStatus status) {
    switch (status) {
        case MapReadStatus::Missing: return "no such file";
        case MapReadStatus::NotRegular: return "not a plain file";
        case MapReadStatus::TooLarge: return "the file is too large for a map";
        default: return "the file could not be read";
    }
}

// Polled before each step while the world loads, so null means "not yet" rather than failure: the
// controller may be missing or inactive, or its manager may not have its challenge set.
CreativeManager* ReadyCreative(Scene& scene) {
    GameObject* controller = scene.FindWithTag("GameController");
    if (!controller || !controller->activeInHierarchy()) return nullptr;
    CreativeManager* creative = controller->GetComponent<CreativeManager>();
    return creative && creative->CreativeChallenge ? creative : nullptr;
}

}  // namespace

std::optional<MapData> LoadMapToValidate(const std::string& path, std::string& error) {
    MapText text = MapFile::ReadPath(path);
    if (text.status != MapReadStatus::Ok) {
        error = ReadFailure(text.status);
        return std::nullopt;
    }
    MapData map = MapFile::Read(text.bytes);
    // Tested before completeness, so a map that fails both checks is reported with the more
    // specific reason.
    if (map.tooManyObjects) {
        error = "the map declares too many objects";
        return std::nullopt;
    }
    if (!map.complete) {
        error = "the map file is damaged or cut short";
        return std::nullopt;
    }
    return map;
}

// Waits for the world, lets it settle, then steps until the bot is done. The limits are in game
// time, not real time: at 1/60 s per step and normal time scale, the longest run is 216,000 steps.
int GameApp::RunValidation() {
    Engine& engine = *engine_;
    auto step = [&] {
        // The step still runs once after a quit; the loops test quitRequested before asking for
        // another.
        if (StopSignals::Requested()) engine.Quit();
        engine.Step(options_.frameTime);
    };
    CreativeManager* creative = nullptr;
    // The loading scene hands over to the islands first; then the world settles a second.
    while (!engine.quitRequested() && engine.time().time < kWorldWait && !(creative = ReadyCreative(engine.scene()))) step();
    if (!creative) {
        std::fprintf(stderr, "isles: %s: the game world did not come up\n", options_.validateMap.c_str());
        return 1;
    }
    for (double until = engine.time().time + 1; engine.time().time < until && !engine.quitRequested();) step();

    // Added as a component of the manager's object, so the engine's steps carry it forward; after
    // Begin, this method only reads its state.
    auto* validation = creative->gameObject().AddComponent<MapValidation>();
    // A map that Begin refuses exits with 2, like a file that does not load, and not with the 1 of
    // an unfinished run.
    if (!validation->Begin(*creative, *validationMap_)) {
        std::fprintf(stderr, "isles: %s: %s\n", options_.validateMap.c_str(), validation->Message.c_str());
        return 2;
    }
    // Counted from here, so the time spent loading and settling does not shorten the run.
    const double deadline = engine.time().time + kLongestRun;
    while (!validation->done() && !engine.quitRequested() && engine.time().time < deadline) step();
    if (validation->State == MapValidationState::Finished) {
        std::printf("%s: finished in %.1f s, %d star%s\n", options_.validateMap.c_str(), validation->FinishTime, validation->Stars,
                    validation->Stars == 1 ? "" : "s");
        return 0;
    }
    // Done without Finished means the validation ended by itself and its Message says why.
    // Otherwise a quit or the deadline ended the loop.
    const std::string why = validation->done() ? validation->Message : "the run was stopped";
    std::printf("%s: not finished: %s\n", options_.validateMap.c_str(), why.c_str());
    return 1;
}

}  // namespace isles
