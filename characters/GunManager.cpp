/*
 * Every frame the gun checks whether a reload must start and, if so, empties the clip and sets
 * ShouldReload and ReloadTimestamp on the owning model, which refills the clip once that time has
 * passed. Shoot is the way in for firing: it tests rate and clip, plays the animation, aims the
 * muzzle, then launches either through Fire and the pool or by instantiating the template. The
 * player's model is tested before the NPC's wherever the two differ.
 */
#include "characters/GunManager.h"

#include "characters/Bullet.h"
#include "characters/Model.h"
#include "characters/ModelNPC.h"
#include "characters/NPC.h"
#include "characters/ObjectPoolScript.h"
#include "characters/Player.h"
#include "characters/TheCam.h"
#include "common/GameManagerFace.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace isles {

void GunManager::Awake() {
    Bullets = ClipSize;
    FindOwner();
}

// The character templates are built before the hub and the pool exist: look again until found.
void GunManager::FindOwner() {
    if (!TheManager) TheManager = GameManagerFace::Find();
    if (!objectPoolScript)
        if (GameObject* pool = gameObject().scene().FindWithTag("BulletPool")) objectPoolScript = pool->GetComponent<ObjectPoolScript>();
    if (!playerModel_) playerModel_ = gameObject().GetComponentInParent<Model>();
    if (!npcModel_) npcModel_ = gameObject().GetComponentInParent<ModelNPC>();
}

// Reload start; the model completes the reload once its time has passed.
void GunManager::Update() {
    // Retries only while neither model is known; the hub and the pool are looked up again by
    // Shoot.
    if (!playerModel_ && !npcModel_) FindOwner();
    const float now = Time::time();
    if (Model* model = playerModel_.get()) {
        Player* owner = model->TheP.get();
        const bool requested = owner && owner->PlayerReload;
        // The player reloads on an empty clip or on request, but only with a spare clip left:
        // Bullets 0 and Mag 0 ends here.
        if ((Bullets > 0 || Mag <= 0) && (!requested || Mag <= 0)) {
            model->ShouldReload = false;
            return;
        }
        // Rounds left are dropped. The zero blocks Shoot and keeps this branch running until the
        // model refills the clip.
        Bullets = 0;
        // Set on the first frame only, or the end would move ahead forever: a start at 10 s with
        // ReloadTime 3 ends after 13 s.
        if (!model->ShouldReload) model->ReloadTimestamp = now + ReloadTime;
        model->ShouldReload = true;
        if (owner) owner->PlayerReload = false;
    } else if (ModelNPC* model = npcModel_.get()) {
        NPC* owner = model->TheP.get();
        const bool requested = owner && owner->PlayerReload;
        // Unlike the player's, an NPC's reload does not depend on Mag.
        if (Bullets > 0 && !requested) {
            model->ShouldReload = false;
            return;
        }
        Bullets = 0;
        if (!model->ShouldReload) model->ReloadTimestamp = now + ReloadTime;
        model->ShouldReload = true;
        if (owner) owner->PlayerReload = false;
    }
}

int GunManager::WeaponLayer() const {
    if (const Model* m = playerModel_.get()) return m->whichweapon;
    if (const ModelNPC* m = npcModel_.get()) return m->whichweapon;
    return 0;
}

// The player fires from the camera rig's muzzle (where he aims); an NPC turns its muzzle
// to its target.
void GunManager::AimMuzzle() {
    // Without a rig or its muzzle, the previous Muzzle stays in use.
    if (playerModel_) {
        if (GameObject* cam = gameObject().scene().FindWithTag("MainCamera"))
            if (const TheCam* rig = cam->GetComponentInParent<TheCam>(); rig && rig->TheMuzzle) Muzzle = rig->TheMuzzle;
        return;
    }
    const NPC* owner = npcModel_ ? npcModel_->TheP.get() : nullptr;
    if (owner && owner->ShootTarget && Muzzle) Muzzle->LookAt(*owner->ShootTarget);
}

void GunManager::Shoot() {
    const float now = Time::time();
    if (!(Timestamp < now) || Bullets <= 0) return;
    FindOwner();
    // The shot state lives on the held weapon's pose layer of the character's machine.
    if (Animator* anim = gameObject().GetComponentInParent<Animator>()) anim->Play("Shoot", WeaponLayer(), 0);
    // Must precede the launch, since both launch paths read Muzzle's position and direction.
    AimMuzzle();
    Timestamp = now + FireRate;
    if (TheManager && TheManager->UsePool) {
        Fire();
    } else if (Bullet && Muzzle) {
        GameObject* shot = gameObject().scene().Instantiate(Bullet, Muzzle->position(), Muzzle->rotation());
        // The qualified name is needed because the member Bullet hides the class.
        if (auto* b = shot ? shot->GetComponent<isles::Bullet>() : nullptr) {
            b->Muzzle = &transform();
            b->Damage = Damage;
        }
        if (auto* rb = shot ? shot->GetComponent<Rigidbody>() : nullptr) rb->AddForce(Muzzle->forward() * BulletForce);
    }
    if (GunSound) GunSound->Play();
    // The round is spent even when the pool had no bullet to hand out.
    Bullets -= 1;
}

void GunManager::Fire() {
    ObjectPoolScript* pool = objectPoolScript.get();
    GameObject* shot = pool ? pool->GetPooledObject() : nullptr;
    if (!shot || !Muzzle) return;
    auto* rb = shot->GetComponent<Rigidbody>();
    // A recycled body may still hold the velocity of its last flight, which would add to the new
    // push.
    if (rb) rb->velocity = Vector3::zero();
    // Placed before it is activated, so it does not appear where it was last left.
    shot->transform().SetPositionAndRotation(Muzzle->position(), Muzzle->rotation());
    shot->SetActive(true);
    if (auto* b = shot->GetComponent<isles::Bullet>()) {
        b->Muzzle = &transform();
        b->Damage = Damage;
        b->ResetTimestamp();
    }
    if (rb) {
        rb->drag = 0;
        rb->AddForce(Muzzle->forward() * BulletForce);
    }
}

}  // namespace isles
