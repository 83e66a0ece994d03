#pragma once
/// Weapons and combat pieces: the bullet, the guns characters hold (with muzzle, grips, sound
/// and their clip values), the turret with its short-lived projectile, and the destructible
/// "Bomb" target with its wreck.
#include "engine/scene/Scene.h"

namespace isles {

/// Which gun a template builds.
enum class GunKind { Pistol, Rifle };

/// Who holds a gun: the player's guns are stronger than an NPC's.
enum class GunOwner { Player, Npc };

class WeaponTemplates {
public:
    /// A bullet: a small fast body on the projectile layer with a Bullet and a glowing trail.
    static GameObject* Bullet(Scene& scene);
    static Template BulletTemplate();
    /// A gun under `parent`: GunManager (bullet template, muzzle, sound), GunParts grips.
    static GameObject* Gun(Scene& scene, Transform& parent, GunKind kind, GunOwner owner);
    /// A turret firing a projectile a second from its muzzle; the projectiles remove themselves.
    static GameObject* Turret(Scene& scene);
    /// A "Bomb" target with Health and a smoking wreck that shows once it is destroyed.
    static GameObject* Target(Scene& scene, float health);
};

}  // namespace isles
