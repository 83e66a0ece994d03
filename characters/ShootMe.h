#pragma once
/// Marks a target the player's companion attacks while the player is near it and it still
/// stands (a destructible target with health left, or an NPC alive and on its feet).
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class Player;

class ShootMe : public Behaviour {
public:
    /// The player (the object tagged "Player").
    Ref<Player> TheP;
    /// The companion attacks within this distance of the player (m).
    float MinDist = 10;
    /// Distance to the player this frame (m).
    float Dist = 0;

    void Awake() override;
    void Update() override;
};

}  // namespace isles
