#pragma once
/// A non-player character; it registers with GameManager, which drives it.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class NPC : public Behaviour {
public:
    /// Request to board AICar (set by a vehicle manager or by the return-to-car rule).
    bool EnterVehicle = false;
    /// The vehicle to board.
    Ref<GameObject> AICar;
};

}  // namespace isles
