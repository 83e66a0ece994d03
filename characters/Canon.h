#pragma once
/// A turret: fires a projectile from its muzzle at a fixed rate.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace isles {

class Canon : public Behaviour {
public:
    /// The projectile template (a rigid body; give it a Suicide so it does not pile up).
    Template Projectile;
    /// Push of a shot, scaled by the frame time.
    float ProjectileForce = 1000;
    /// Launch point and direction.
    Ref<Transform> Muzzle;
    /// Earliest game time of the next shot.
    float Timestamp = 0;
    /// Seconds between shots.
    float FireRate = 1;

    /// Fires if the rate allows.
    void Shoot();

    void Update() override;
};

}  // namespace isles
