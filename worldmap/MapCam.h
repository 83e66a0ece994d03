#pragma once
/// The minimap camera's switch the photo routine flips so captures show no minimap.
#include "engine/scene/Behaviour.h"

namespace isles {

class MapCam : public Behaviour {
public:
    /// Held off (screenshots).
    bool Disable = false;
};

}  // namespace isles
