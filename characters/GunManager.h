#pragma once
/// A gun held in a character model's hand: its clip and spare clips, the fire rate, starting
/// reloads, and launching bullets (fresh ones, or recycled ones from the shared pool).
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace isles {

class AudioSource;
class GameManagerFace;
class Model;
class ModelNPC;
class ObjectPoolScript;

class GunManager : public Behaviour {
public:
    /// Least time between shots (s).
    float FireRate = 0.3f;
    /// Earliest game time of the next shot.
    float Timestamp = 0;
    /// Played once per shot.
    Ref<AudioSource> GunSound;
    /// The bullet template used without the pool.
    Template Bullet;
    /// Push given to a fired bullet along the muzzle's forward axis.
    float BulletForce = 1000;
    /// Launch point and direction.
    Ref<Transform> Muzzle;
    /// Shots per clip.
    int ClipSize = 9;
    /// Shots left in the clip.
    int Bullets = 0;
    /// Spare clips.
    int Mag = 3;
    /// Seconds a reload takes.
    float ReloadTime = 3;
    /// Damage per bullet.
    float Damage = 1;
    /// The hub, for its UsePool flag.
    Ref<GameManagerFace> TheManager;
    /// The shared pool on the object tagged "BulletPool".
    Ref<ObjectPoolScript> objectPoolScript;

    /// Fires one shot if the rate and the clip allow; the owner's weapon selector calls it.
    void Shoot();
    /// Launches the bullet the pool hands out, if it has one.
    void Fire();

    void Awake() override;
    void Update() override;

private:
    void FindOwner();
    void AimMuzzle();
    int WeaponLayer() const;

    Ref<Model> playerModel_;
    Ref<ModelNPC> npcModel_;
};

}  // namespace isles
