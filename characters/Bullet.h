#pragma once
/// A fired bullet: it flies for a lifetime, drags its trail along and, on its first hit,
/// damages a destructible target, an NPC (raising the wanted level) or the player. Pooled
/// bullets are deactivated for reuse; the others are destroyed.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class GameManagerFace;

class Bullet : public Behaviour {
public:
    /// A trail object that follows the bullet.
    Ref<Transform> BulletTrail;
    /// The gun that fired it.
    Ref<Transform> Muzzle;
    /// Trail follow speed (m/s).
    float MoveSpeed = 100;
    /// Damage of a hit; the gun overwrites it.
    float Damage = 10;
    /// Lifetime (s).
    float SuicideTime = 2;
    /// Game time the lifetime ends.
    float suicideTimestamp = 0;
    Ref<GameManagerFace> TheManager;

    /// Restarts the lifetime (a pooled bullet fired again).
    void ResetTimestamp();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Collision& c) override;
    void OnTriggerEnter(Collider& other) override;

private:
    bool Pooled() const;
    void Retire();
};

}  // namespace isles
