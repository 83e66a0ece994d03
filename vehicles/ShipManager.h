#pragma once
/// The delivery job holder: which trailer is the cargo of the running job.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class ShipManager : public Behaviour {
public:
    /// The trailer the running job delivers, if any.
    Ref<GameObject> ActiveCargo;
    /// A loaded trailer is being towed: the job writes its target into the map marker.
    bool OnMission = false;
};

}  // namespace isles
