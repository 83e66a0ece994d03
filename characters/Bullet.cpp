/*
 * Ends a bullet's flight by timeout or by hit, both through Retire, which deactivates or destroys
 * it depending on the manager's pool flag. Update compares the game clock with a stored deadline,
 * so a reused bullet needs ResetTimestamp, or the old deadline would retire it on its next frame.
 * Solid contacts and trigger contacts are handled separately, and only the trigger path turns an
 * NPC into a ragdoll.
 */
#include "characters/Bullet.h"

#include "characters/Health.h"
#include "characters/NPC.h"
#include "characters/Player.h"
#include "common/GameManagerFace.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

namespace isles {

void Bullet::Awake() {
    if (BulletTrail) BulletTrail->SetPosition(Muzzle ? Muzzle->position() : transform().position());
    suicideTimestamp = Time::time() + SuicideTime;
    TheManager = GameManagerFace::Find();
}

void Bullet::ResetTimestamp() {
    suicideTimestamp = Time::time() + SuicideTime;
    // A reused bullet starts its trail at the gun, not where its last flight ended.
    if (BulletTrail) BulletTrail->SetPosition(Muzzle ? Muzzle->position() : transform().position());
}

bool Bullet::Pooled() const { return TheManager && TheManager->UsePool; }

void Bullet::Retire() {
    if (Pooled()) gameObject().SetActive(false);
    else gameObject().scene().Destroy(&gameObject());
}

void Bullet::Update() {
    if (auto* rb = gameObject().GetComponent<Rigidbody>()) rb->angularVelocity = Vector3::zero();
    if (Time::time() > suicideTimestamp) {
        Retire();
        return;
    }
    // The trail closes in by at most MoveSpeed times the frame time: at 100 m/s and a 0.02 s
    // frame, 2 m.
    if (BulletTrail)
        BulletTrail->SetPosition(Vector3::MoveTowards(BulletTrail->position(), transform().position(), MoveSpeed * Time::deltaTime()));
}

void Bullet::OnDestroy() {
    // A trail parented to the bullet goes with it; a detached one would stay in the scene unless
    // destroyed here.
    if (BulletTrail && !BulletTrail->IsChildOf(transform())) gameObject().scene().Destroy(&BulletTrail->gameObject());
}

void Bullet::OnCollisionEnter(const Collision& c) {
    GameObject* hit = c.collider ? &c.collider->gameObject() : c.gameObject;
    if (!hit) return;
    const bool bomb = hit->CompareTag("Bomb") || (c.gameObject && c.gameObject->CompareTag("Bomb"));
    if (bomb)
        if (Health* target = hit->GetComponentInParent<Health>()) target->TheHealth -= Damage;
    if (NPC* npc = hit->GetComponentInParent<NPC>()) {
        npc->Health -= Damage;
        npc->IsRunning = true;
        if (TheManager) TheManager->WantedStars = 1;
    }
    if (Player* p = hit->GetComponentInParent<Player>()) p->Health -= Damage;
    // Any solid hit ends the flight, even one that damaged nothing.
    Retire();
}

void Bullet::OnTriggerEnter(Collider& other) {
    NPC* npc = other.gameObject().GetComponentInParent<NPC>();
    // Triggers that belong to no NPC are ignored and the bullet flies on.
    if (!npc) return;
    Debug::Log("Enemy");
    npc->IsRagdoll = true;
    npc->Health -= Damage;
    npc->IsRunning = true;
    Retire();
}

}  // namespace isles
