#include "WorldScene.h"

#include "world/scenes/WorldScenes.h"

namespace isles {

void BuildBenchWorld(Scene& scene, int sizeFactor) {
    WorldOptions options;
    options.sizeFactor = sizeFactor;
    options.buildNavMesh = false;
    BuildGameScene(scene, options);
}

}  // namespace isles
