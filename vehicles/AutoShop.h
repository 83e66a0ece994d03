#pragma once
/// An auto-repair shop: driving into its trigger repairs a vehicle, and it is the safe point the
/// vehicles near it return to. The scheduler keeps it active and refreshes its icon.
#include "common/MapIcon.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class AutoShop : public Behaviour {
public:
    Ref<Transform> TheP;
    /// The distance to the player at the last refresh, metres.
    float Dist = 0;
    /// The respawn point of this shop.
    Ref<Transform> SafePoint;
    /// Where a picked-up vehicle is put down.
    Ref<Transform> PickUpPos;
    Ref<MapIcon> TheIcon;

    /// The scheduler's pass: the distance to the player and the nearest shop as safe point.
    void UpdateManually();
    /// The shop whose safe point this is, or null.
    static AutoShop* OwnerOf(const Transform* safePoint);

    void Start() override;
    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles
