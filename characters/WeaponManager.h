#pragma once
/// A character's weapon selector: which slot is in hand, the trigger, and firing the gun in
/// hand. On the player it reads the slot keys and the trigger; an NPC's slot and trigger are
/// set by its own police actions.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class NPC;
class Player;

class WeaponManager : public Behaviour {
public:
    /// Slot in hand; 0 is no gun.
    int WhichWeapon = 0;
    /// The slot to restore after leaving a vehicle.
    int prevWeapon = 0;
    /// The trigger is held.
    bool IsShooting = false;
    /// Slots the weapon-cycle button goes through.
    int MaxWeapons = 3;

    /// On the player: slot keys 0, 1, 2 on foot and the trigger from the touch flag or "Fire1";
    /// then, while shooting with a gun in hand and not ragdolled, the gun in hand fires.
    void Update() override;
    void Awake() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    Ref<Player> player_;
    Ref<NPC> npc_;
};

}  // namespace isles
