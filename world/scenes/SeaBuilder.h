#pragma once
/// The visible sea of a scene: the water controller with its swell and the endless tiles that
/// follow an object; and the switch between the authored and the plain look of the shoreline
/// drawn by the land materials.
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "water/WaterController.h"

namespace isles {

class EndlessWaterSquare;
class MeshRenderer;
class OceanManager;

class SeaBuilder {
public:
    /// A "Sea" object whose tiles (drawn with `tileMaterial`) follow `follow`, on a sea with
    /// the given swell.
    static EndlessWaterSquare* EndlessSea(Scene& scene, GameObject& follow, std::shared_ptr<Material> tileMaterial, const WaveShape& waves = {});
    /// An "OceanManager" object over the land renderers, with the plain look's values.
    static OceanManager* OceanLook(Scene& scene, const std::vector<MeshRenderer*>& lands);
};

}  // namespace isles
