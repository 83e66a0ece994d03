#pragma once
// The game scene reached the way the player reaches it, for the world's tests.
#include <filesystem>
#include <string>

#include "support/TestWorld.h"
#include "world/scenes/WorldScenes.h"

namespace isles::testing {

/// One navmesh cache folder for every world test, so later runs load the navmesh from it as the
/// game does.
inline std::string WorldTestNavCache() {
    return (std::filesystem::temp_directory_path() / "isles-world-test-navmesh").string();
}

/// Registers the world's scenes and starts at the loading scene, which builds and opens the game
/// scene over the next frames. True once the game scene is open. The caller adds the engine
/// systems the scene needs first.
inline bool LoadGameSceneThroughLoading(TestWorld& world) {
    WorldOptions options;
    options.navCacheFolder = WorldTestNavCache();
    RegisterWorldScenes(world.engine(), options);
    if (!world.engine().LoadSceneImmediate(0)) return false;
    for (int i = 0; i < 400 && world.scene().buildIndex != 1; ++i) world.Frames(1);
    return world.scene().buildIndex == 1 && world.scene().name == "game";
}

}  // namespace isles::testing
