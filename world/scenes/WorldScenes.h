#pragma once
/// The world's scenes: build index 0 "loading" (the loading screen, which loads the game
/// scene), 1 "game" (the islands with everything the game needs), 2 "demo" (the test and
/// demo vehicles and components kept out of the game) and 3 "helisim" (the simulated helicopter).
#include <cstdint>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/SceneBuildSteps.h"
#include "world/gen/WorldGenerator.h"

namespace isles {

class LoadPrefetch;

struct WorldOptions {
    uint32_t seed = WorldGenerator::kGameSeed;
    /// 1 for the game; 4 and 16 for the scaling benchmark.
    int sizeFactor = 1;
    /// Folder of the navmesh cache; empty means the data folder's "navmesh".
    std::string navCacheFolder;
    /// Build (or load) the navmesh and hand it to the navigation system.
    bool buildNavMesh = true;
};

/// Counts of what the last game scene build made, for the load report.
struct WorldBuildStats {
    size_t objects = 0;
    size_t vehicles = 0;
    size_t buildings = 0;
    size_t sceneryItems = 0;
    size_t coins = 0;
    size_t courses = 0;
    bool navMeshFromCache = false;
    int ruleViolations = 0;
};

/// Registers the scenes with the engine.
void RegisterWorldScenes(Engine& engine, const WorldOptions& options = {});

/// Builds the game scene into `scene` (what build index 1 runs).
WorldBuildStats BuildGameScene(Scene& scene, const WorldOptions& options = {});
/// The same build as steps (the loading screen runs one a frame); `stats`, when given, is
/// filled once the final step has run; it and `prefetch`, where the layout is taken from when
/// given, must outlive the steps.
void PlanGameScene(Scene& scene, SceneBuildSteps& steps, const WorldOptions& options = {}, WorldBuildStats* stats = nullptr,
                   LoadPrefetch* prefetch = nullptr);
void BuildLoadingScene(Scene& scene);
void BuildDemoScene(Scene& scene);

}  // namespace isles
