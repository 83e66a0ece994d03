#pragma once
/// Puts the map views into the game scene: the map picture, the map camera rig with the
/// minimap's render texture and the full-screen map camera, the player arrow and the marker,
/// the 3D location pointer, and a map icon on every vehicle, trailer, repair shop, challenge and
/// special place, each registered with its owner and its scheduler pass.
#include "engine/scene/Scene.h"
#include "world/gen/WorldLayout.h"

namespace isles {

struct GameCoreParts;
class MapCam;

class MapViewsBuilder {
public:
    /// The minimap's view: half its height on the ground (m).
    static constexpr float kMiniMapSize = 400;
    /// An icon's edge on the ground (m); the full map scales it with the zoom.
    static constexpr float kIconSize = 80;
    /// Pixels of the minimap's render texture along each side.
    static constexpr int kMiniMapPixels = 256;

    /// Call inside the game core's construction scope, after the scheduler's lists are filled.
    static MapCam* Build(Scene& scene, const WorldLayout& w, GameCoreParts& parts);
};

}  // namespace isles
