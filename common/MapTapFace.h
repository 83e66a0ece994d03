#pragma once
/// What the folders below the world map call on the map cameras: the full map's tap rule.
/// MapCam is the one implementation.
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace isles {

class MapTapFace : public Behaviour {
public:
    /// A tap on the open full map at screen pixels (origin bottom-left); false when it did not count.
    virtual bool TapAt(Vector2 screen) = 0;
};

}  // namespace isles
