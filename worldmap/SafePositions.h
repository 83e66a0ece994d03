#pragma once
/// A vehicle's safe-position tracker: the engine-under-water countdown the HUD shows.
#include "engine/scene/Behaviour.h"

namespace isles {

class SafePositions : public Behaviour {
public:
    /// Height below which the engine counts as under water.
    float WaterLevel = 0;
    /// Game time the under-water countdown ends.
    float timestamp = 0;
    /// Length of that countdown in seconds.
    float WaitTime = 5;
};

}  // namespace isles
