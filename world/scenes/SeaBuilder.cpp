/*
 * Creates the scene objects for the sea: one carries the wave settings together with the tiles,
 * another the shoreline look for the land renderers. Both methods return the component they set
 * up, so the caller can go on adjusting it.
 */
#include "world/scenes/SeaBuilder.h"

#include "engine/render/MeshRenderer.h"
#include "water/EndlessWaterSquare.h"
#include "water/OceanManager.h"
#include "world/templates/Layers.h"

namespace isles {

EndlessWaterSquare* SeaBuilder::EndlessSea(Scene& scene, GameObject& follow, std::shared_ptr<Material> tileMaterial, const WaveShape& waves) {
    GameObject* sea = scene.Create("Sea");
    sea->layer = layers::kDefault;
    sea->AddComponent<WaterController>()->waves = waves;
    auto* tiles = sea->AddComponent<EndlessWaterSquare>();
    tiles->boatObj = &follow;
    // Makes one tile per call. The material is captured by shared pointer, so the tiles share one
    // look that outlives this function, while each gets a new mesh of its own.
    tiles->waterSqrObj = [tileMaterial](Scene& s) {
        GameObject* tile = s.Create("Water Square");
        tile->layer = layers::kDefault;
        auto* renderer = tile->AddComponent<MeshRenderer>(std::make_shared<Mesh>(), tileMaterial);
        renderer->castShadows = false;
        return tile;
    };
    tiles->squareWidth = 800;
    tiles->innerSquareResolution = 5;
    tiles->outerSquareResolution = 25;
    return tiles;
}

OceanManager* SeaBuilder::OceanLook(Scene& scene, const std::vector<MeshRenderer*>& lands) {
    auto* ocean = scene.Create("OceanManager")->AddComponent<OceanManager>();
    for (MeshRenderer* land : lands) ocean->TheLands.push_back(land);
    // The plain look: no underwater tint, no shoreline band, untextured ground.
    ocean->OffWaterColor = Color::clear();
    ocean->OffBorderColor = Color::clear();
    ocean->OffTextureVisibility = 0;
    return ocean;
}

}  // namespace isles
