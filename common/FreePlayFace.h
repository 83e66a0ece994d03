#pragma once
/// What the scenery switcher calls on the runner of a creative free-play map: its own
/// distance pass. FreePlayCreative is the one implementation.
#include "engine/scene/Behaviour.h"

namespace isles {

class FreePlayFace : public Behaviour {
public:
    /// Switches the map's objects on and off by distance.
    virtual void Optimisation() = 0;
};

}  // namespace isles
