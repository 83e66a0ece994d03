/*
 * Tries a shot every frame and lets one through once the game time has passed Timestamp, which
 * then moves FireRate ahead. Without a muzzle, the turret's own transform aims the shot.
 */
#include "characters/Canon.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace isles {

void Canon::Update() { Shoot(); }

void Canon::Shoot() {
    const float now = Time::time();
    if (!(Timestamp < now) || !Projectile) return;
    Timestamp = now + FireRate;
    Transform& from = Muzzle ? *Muzzle : transform();
    GameObject* shot = gameObject().scene().Instantiate(Projectile, from.position(), from.rotation());
    if (auto* rb = shot ? shot->GetComponent<Rigidbody>() : nullptr)
        rb->AddForce(from.forward() * (ProjectileForce * Time::deltaTime()));
}

}  // namespace isles
