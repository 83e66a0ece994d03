#pragma once
/// A trailer's state the scheduler reads: its delivery target, job holder and icon.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "vehicles/ShipManager.h"
#include "worldmap/MapIcon.h"

namespace isles {

class Trailer : public Behaviour {
public:
    /// The vehicle that is to tow this trailer to a delivery, if any.
    Ref<GameObject> TargetVehicle;
    /// The delivery job holder.
    Ref<ShipManager> Shipment;
    Ref<MapIcon> TheIcon;
};

}  // namespace isles
