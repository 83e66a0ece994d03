#pragma once
/// A character's weapon selector: which slot is in hand, the trigger, and firing the gun in hand.
#include "engine/scene/Behaviour.h"

namespace isles {

class WeaponManager : public Behaviour {
public:
    /// Slot in hand; 0 is no gun.
    int WhichWeapon = 0;
    /// The slot to restore after leaving a vehicle.
    int prevWeapon = 0;
    /// The trigger is held.
    bool IsShooting = false;
    int MaxWeapons = 1;

    /// On the player: slot keys 0, 1, 2 on foot and the trigger from the touch flag or "Fire1";
    /// then, while shooting with a gun in hand and not ragdolled, the gun in hand fires.
    void Update() override;
    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles
