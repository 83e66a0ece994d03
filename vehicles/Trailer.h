#pragma once
/// A trailer's state the scheduler reads: its delivery target, job holder and icon.
#include "engine/physics/CharacterJoint.h"
#include "common/ManualUpdatable.h"
#include "engine/scene/Ref.h"
#include "vehicles/ShipManager.h"
#include "common/MapIcon.h"

namespace isles {

class Trailer : public ManualUpdatable {
public:
    /// The vehicle that is to tow this trailer to a delivery, if any.
    Ref<GameObject> TargetVehicle;
    /// The delivery job holder.
    Ref<ShipManager> Shipment;
    Ref<MapIcon> TheIcon;
    /// The coupling joint to the towing vehicle; none while uncoupled.
    Ref<CharacterJoint> TheJoint;
    /// Which camera spot the towing vehicle's camera uses.
    int trailerpos = 0;

    /// The per-frame step: coupling, the towing joint and the delivery.
    void ManualUpdate() override;
};

}  // namespace isles
