#pragma once
/// A behaviour a manager drives: it exposes ManualUpdate and gets no per-frame call of its own.
#include "engine/scene/Behaviour.h"

namespace isles {

/// Implemented by the world objects GameManager, the scheduler and the vehicle managers update by
/// hand (player, NPCs, vehicles, trailers, coins, pack controllers, safe-position trackers);
/// registries cache this interface once when the object registers, so the per-frame walk makes
/// no lookups.
class ManualUpdatable : public Behaviour {
public:
    /// One step of the object's own logic, called by its manager.
    virtual void ManualUpdate() = 0;
};

}  // namespace isles
