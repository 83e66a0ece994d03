#pragma once
/// The player's weapon selector: which slot is in hand and how many there are.
#include "engine/scene/Behaviour.h"

namespace isles {

class WeaponManager : public Behaviour {
public:
    /// Slot in hand; 0 is no gun.
    int WhichWeapon = 0;
    int MaxWeapons = 1;
};

}  // namespace isles
