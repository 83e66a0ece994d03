#pragma once
/// The map cameras: the minimap over the player and the full-screen map.
#include "engine/scene/Behaviour.h"

namespace isles {

class MapCam : public Behaviour {
public:
    /// Held off (screenshots).
    bool Disable = false;

    /// Hides both map cameras (before a screenshot).
    void DisableCam();
};

}  // namespace isles
