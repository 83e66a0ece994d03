#pragma once
/// Removes a short-lived object (a turret's projectile, an effect) a while after it is made.
#include "engine/scene/Behaviour.h"

namespace isles {

class Suicide : public Behaviour {
public:
    /// Lifetime in seconds.
    float DeathTime = 2;

    void Awake() override;
};

}  // namespace isles
