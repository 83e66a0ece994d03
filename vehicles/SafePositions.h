#pragma once
/// A vehicle's safe-position tracker: the last good spot it returns to after falling into the sea
/// or off the world, and the engine-under-water countdown the HUD shows.
#include "common/ManualUpdatable.h"
#include "engine/scene/Ref.h"

namespace isles {

class SafePositions : public ManualUpdatable {
public:
    /// Height below which the engine counts as under water.
    float WaterLevel = 0;
    /// Game time the under-water countdown ends.
    float timestamp = 0;
    /// Length of that countdown in seconds.
    float WaitTime = 5;
    /// The safe point of the nearest repair shop, set by the shops' pass.
    Ref<Transform> SafePoint;

    /// The per-pass check: remember a good spot, or put the vehicle back on one.
    void ManualUpdate() override;
};

}  // namespace isles
