/*
 * Assembles combat objects in code: a root or marker, low-poly parts, colliders and bodies, then
 * the components that drive them, with their fields set here. Nothing is fired in this code. A gun
 * and a turret are handed a template, a function that builds a new shot in whatever scene it is
 * called with, along with a muzzle transform and a push force. A shot's mass and its launcher's
 * force together decide its speed, so change them as a pair. Target adds health and a hidden wreck
 * to the plain bomb from WorldObjectTemplates.
 */
#include "world/templates/WeaponTemplates.h"

#include "characters/Bullet.h"
#include "characters/Canon.h"
#include "characters/GunManager.h"
#include "characters/GunParts.h"
#include "characters/Health.h"
#include "characters/Suicide.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "world/templates/Layers.h"
#include "world/templates/LowPoly.h"
#include "world/templates/WorldObjectTemplates.h"

namespace isles {
namespace {

// A bullet of 0.5 kg pushed with 1000 N for one 0.02 s step leaves at 40 m/s: under a metre a
// step, so it cannot pass through a character between two steps.
constexpr float kBulletMass = 0.5f;
constexpr float kBulletRadius = 0.1f;

// ValuesOf fills this by position, so swapping two fields here would silently swap their numbers
// there.
struct GunValues {
    float fireRate, damage;
    int clip, mags;
};

// The owner is tested first, so an NPC's rifle has the same 5 damage and 9-round clip as its
// pistol and differs just in shape.
GunValues ValuesOf(GunKind kind, GunOwner owner) {
    if (owner == GunOwner::Npc) return {0.3f, 5, 9, 3};
    return kind == GunKind::Pistol ? GunValues{0.3f, 25, 9, 3} : GunValues{0.15f, 34, 20, 3};
}

}  // namespace

GameObject* WeaponTemplates::Bullet(Scene& s) {
    GameObject* root = s.Create("Bullet");
    root->layer = layers::kProjectile;
    auto* rb = root->AddComponent<Rigidbody>();
    rb->mass = kBulletMass;
    // With neither gravity nor drag, the bullet keeps its launch speed and flies straight.
    rb->useGravity = false;
    rb->drag = 0;
    root->AddComponent<SphereCollider>()->SetRadius(kBulletRadius);
    LowPoly::Part(*root, "Mesh", Shape::Sphere, {}, Vector3::one() * (kBulletRadius * 2), LowPoly::Glow(Color::FromBytes(255, 220, 90)));
    GameObject* trail = s.Create("BulletTrail", &root->transform());
    auto* line = trail->AddComponent<TrailRenderer>();
    line->time = 0.08f;
    line->startWidth = 0.06f;
    line->startColor = Color::FromBytes(255, 230, 150);
    line->endColor = Color{1, 0.9f, 0.6f, 0};
    // The namespace is needed: inside this class, plain Bullet means the method.
    auto* bullet = root->AddComponent<isles::Bullet>();
    bullet->BulletTrail = &trail->transform();
    return root;
}

Template WeaponTemplates::BulletTemplate() {
    return [](Scene& s) { return Bullet(s); };
}

// The scene goes unused because the gun is created under `parent`. The grip is the origin, and the
// barrel points along +z.
GameObject* WeaponTemplates::Gun(Scene&, Transform& parent, GunKind kind, GunOwner owner) {
    const bool pistol = kind == GunKind::Pistol;
    GameObject* gun = LowPoly::Marker(parent.gameObject(), pistol ? "Pistol" : "Rifle", {});
    const Color metal = Color::FromBytes(40, 40, 44);
    const float length = pistol ? 0.22f : 0.7f;
    LowPoly::Part(*gun, "Body", Shape::Box, {0, 0, length * 0.4f}, {0.05f, 0.08f, length}, metal);
    LowPoly::Part(*gun, "Grip", Shape::Box, {0, -0.07f, 0}, {0.04f, 0.12f, 0.05f}, Color::FromBytes(70, 50, 30));
    // The body is centred at 0.4 of the length, so it ends at 0.9; the muzzle sits 5 cm beyond.
    // For the 0.7 rifle that is 0.63 and 0.68.
    GameObject* muzzle = LowPoly::Marker(*gun, "Muzzle", {0, 0.01f, length * 0.9f + 0.05f});
    GameObject* right = LowPoly::Marker(*gun, "RightGrip", {0, -0.07f, 0});
    GameObject* left = LowPoly::Marker(*gun, "LeftGrip", {0, -0.02f, pistol ? 0.05f : length * 0.6f});
    auto* parts = gun->AddComponent<GunParts>();
    parts->RightHand = &right->transform();
    parts->LeftHand = &left->transform();
    auto* sound = gun->AddComponent<AudioSource>();
    sound->clip = AudioClips::Gunshot();
    // Otherwise the shot would sound as soon as the gun is activated.
    sound->playOnAwake = false;
    sound->spatialBlend = 1;
    const GunValues v = ValuesOf(kind, owner);
    auto* g = gun->AddComponent<GunManager>();
    g->FireRate = v.fireRate;
    g->Damage = v.damage;
    g->ClipSize = v.clip;
    g->Mag = v.mags;
    g->ReloadTime = 3;
    g->BulletForce = 1000;
    g->Muzzle = &muzzle->transform();
    g->GunSound = sound;
    g->Bullet = BulletTemplate();
    // The gun starts hidden, so whoever wields it has to activate it first.
    gun->SetActive(false);
    return gun;
}

GameObject* WeaponTemplates::Turret(Scene& s) {
    GameObject* root = s.Create("Turret");
    LowPoly::Part(*root, "Base", Shape::Cylinder, {0, 0.5f, 0}, {2, 1, 2}, Color::FromBytes(90, 90, 96));
    LowPoly::Part(*root, "Barrel", Shape::Cylinder, {0, 1.4f, 0.9f}, {0.4f, 1.8f, 0.4f}, Color::FromBytes(50, 50, 54), {90, 0, 0});
    // The barrel ends at z 1.8, and a projectile has radius 0.2, so one centred at z 2 starts just
    // clear of the tip.
    GameObject* muzzle = LowPoly::Marker(*root, "Muzzle", {0, 1.4f, 2});
    auto* canon = root->AddComponent<Canon>();
    canon->Muzzle = &muzzle->transform();
    canon->FireRate = 1;
    canon->ProjectileForce = 1000;
    canon->Projectile = [](Scene& scene) {
        GameObject* shot = scene.Create("Projectile");
        shot->layer = layers::kProjectile;
        auto* rb = shot->AddComponent<Rigidbody>();
        // A frame's share of the push: about 15 m/s at 60 frames a second.
        rb->mass = 0.02f;
        shot->AddComponent<SphereCollider>()->SetRadius(0.2f);
        LowPoly::Part(*shot, "Mesh", Shape::Sphere, {}, {0.4f, 0.4f, 0.4f}, LowPoly::Glow(Color::FromBytes(255, 120, 40)));
        shot->AddComponent<Suicide>()->DeathTime = 2;
        return shot;
    };
    return root;
}

GameObject* WeaponTemplates::Target(Scene& s, float health) {
    GameObject* bomb = WorldObjectTemplates::Bomb(s);
    GameObject* wreck = s.Create("Wreck", &bomb->transform());
    auto* smoke = wreck->AddComponent<ParticleSystem>();
    smoke->ApplyPreset(ParticlePreset::Smoke);
    LowPoly::Part(*wreck, "Debris", Shape::Box, {0, -4.6f, 0}, {2.4f, 0.5f, 2.2f}, Color::FromBytes(30, 28, 26), {0, 25, 8});
    // Kept inactive so that neither debris nor smoke shows while the target stands; Health gets
    // the reference below.
    wreck->SetActive(false);
    auto* h = bomb->AddComponent<Health>();
    h->TheHealth = health;
    h->Offset = {0, 5, 0};
    h->DeadObjs = wreck;
    return bomb;
}

}  // namespace isles
