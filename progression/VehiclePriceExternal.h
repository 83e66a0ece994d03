#pragma once
/// The card unlock of a vehicle the scheduler has switched off: it stays active outside the
/// vehicle and does what the vehicle's own price tag would, until that vehicle is on again.
#include "common/CardsShowFace.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "vehicles/VehiclePrice.h"

namespace isles {

class VehiclePriceExternal : public Behaviour {
public:
    bool IsCollectibleVehicle = false;
    int MaxCards = 3;
    int CardsCollected = 0;
    int WhichVehicle = 0;
    /// The unlock panel is owed.
    bool ShowUnlock = false;
    /// The price tag it mirrors.
    Ref<VehiclePrice> TheParent;

    void Awake() override;
    void Update() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    Ref<CardsShowFace> panel_;
};

}  // namespace isles
