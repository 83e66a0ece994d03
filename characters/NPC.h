#pragma once
/// A non-player character; it registers with GameManager, which drives it.
#include "common/NPCFace.h"

namespace isles {

class NPC : public NPCFace {
public:
    // EnterVehicle, AICar and InVehicle are declared on NPCFace.

    /// The per-frame step: health, ragdoll, boarding and the behaviour of its kind.
    void ManualUpdate() override;
};

}  // namespace isles
