/*
 * The NPC's counterpart of the player model: ManualUpdate picks the weapon, feeds the animator,
 * settles ragdoll or animated pose, then handles reloads, bone bodies and layers. RagdollControl
 * sets the animator's enabled flag, which CollidersManager reads, and Layers relies on the
 * resulting ragdollBodies_. While animated, RagdollControl ends in Aim, which chooses the look-at
 * target. A model whose NPC is gone destroys itself, and a ragdoll that drops too far is lifted
 * back up.
 */
#include "characters/ModelNPC.h"

#include "characters/CharacterMotion.h"
#include "characters/GunManager.h"
#include "characters/NPC.h"
#include "characters/WeaponManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "water/Floater.h"

namespace isles {
namespace {

// World heights: hips below the first are moved to the second.
constexpr float kLostHeight = -10;
constexpr float kRescueHeight = 100;
constexpr int kOnFootLayer = 9;
constexpr int kSeatedLayer = 18;

}  // namespace

void ModelNPC::Awake() {
    Anim = gameObject().GetComponent<Animator>();
    TheP = gameObject().GetComponentInParent<NPC>();
    // Tells a model that lost its NPC from one that never had one; only the former is destroyed.
    hadOwner_ = static_cast<bool>(TheP);
    if (TheP) TheP->TheModel = &gameObject();
    if (!Hips)
        if (Transform* hips = transform().Find("Hips")) Hips = hips;
    OnMessage("CancelJump", [this] { CancelJump(); });
    OnMessage("CancelGetUp", [this] { CancelGetUp(); });
    OnMessage("CancelLoop", [this] { CancelLoop(); });
}

bool ModelNPC::Seated() const { return TheP && TheP->InVehicle; }

void ModelNPC::ManualUpdate() {
    if (!TheP) {
        // A detached ragdoll is no longer a child of its NPC, so it has to be removed here once
        // the NPC is gone.
        if (hadOwner_) gameObject().scene().Destroy(&gameObject());
        return;
    }
    if (Anim) Anim->updateMode = Seated() ? AnimatorUpdateMode::Normal : AnimatorUpdateMode::AnimatePhysics;
    // Comes before Reloading, which depends on this frame's whichweapon.
    WeaponAnim();
    AnimControl();
    RagdollControl();
    Reloading();
    CollidersManager();
    Layers();
}

void ModelNPC::WeaponAnim() {
    const WeaponManager* w = TheP->Weapons();
    whichweapon = w ? w->WhichWeapon : 0;
    if (whichweapon >= 0 && whichweapon < static_cast<int>(Guns.size())) {
        const GameObject* gun = Guns[whichweapon].get();
        if (gun && !gun->activeSelf()) LoopWeapon(whichweapon);
    }
    if (Anim && (whichweapon == 1 || whichweapon == 2)) Anim->SetBool("Aim", w && w->IsShooting);
}

void ModelNPC::AnimControl() {
    Animator* anim = Anim.get();
    if (!anim) return;
    NPC& n = *TheP;
    // Until the timestamp passes, each frame starts the get-up again and so holds its first pose.
    if (n.RagdollTimestamp > Time::time()) anim->Play("GetUpFront", 0, 0);
    anim->SetBool("WasRagdolled", n.WasRagdolled);
    anim->SetBool("InWater", n.InWater());
    anim->SetFloat("BodySpeed", n.Rbdy ? n.Rbdy->speed() : 0.f);
    anim->SetBool("Seated", n.InVehicle);
    // The remaining parameters stay as they were until CancelGetUp clears the flag.
    if (n.WasRagdolled) {
        anim->SetBool("CancelLoop", true);
        return;
    }
    anim->SetFloat("IdleRotX", IdleRotX);
    const bool moving = n.H != 0 || (n.V != 0 && !n.InVehicle);
    // One eighth of BodySpeed: 6 gives 0.75. Standing still or off the ground gives 0.
    anim->SetFloat("Speed", n.IsGrounded && moving ? n.BodySpeed * 0.125f : 0.f);
    anim->SetFloat("XInput", n.H);
    anim->SetFloat("YInput", n.V);
    anim->SetBool("IsGrounded", n.IsGrounded);
}

void ModelNPC::RagdollControl() {
    NPC& n = *TheP;
    Animator* anim = Anim.get();
    if (Hips && anim) {
        // The forward axis of the hips pointing up means lying face up, which selects the get-up
        // from the back.
        const bool onBack = Hips->forward().y > 0;
        anim->SetBool("GetUpFront", !onBack);
        anim->SetBool("GetUpBack", onBack);
    }
    if (anim) anim->SetBool("CancelLoop", TheCancelLoop);
    const bool animated = !n.IsDead && !n.IsRagdoll;
    if (anim) anim->SetEnabled(animated);
    if (!animated) {
        // Free of the NPC's object, the body can fall and roll on its own; the world pose is kept.
        transform().SetParent(nullptr, true);
        // A ragdoll that fell through the ground comes back from high above the same spot.
        if (Hips && Hips->position().y < kLostHeight) {
            const Vector3 at = Hips->position();
            // Only the height changes: hips at (12, -11, 7) go to (12, 100, 7) and fall again from
            // there.
            Hips->SetPosition({at.x, kRescueHeight, at.z});
        }
        return;
    }
    if (GameObject* holder = n.ModelHolder.get()) {
        // Taken once on recovery: the pose is matched to the holder before attaching, because
        // attaching keeps the world pose.
        if (transform().parent() != &holder->transform()) {
            transform().SetPositionAndRotation(holder->transform().position(), holder->transform().rotation());
            transform().SetParent(&holder->transform(), true);
        }
    }
    Aim(animated);
}

// Head and spine turn in the animator's look-at pass: the head to the target while attacking
// (else to LookTarget), the spine to the target while attacking or shooting from a seat.
void ModelNPC::Aim(bool animated) {
    Animator* anim = Anim.get();
    if (!anim || !animated) return;
    NPC& n = *TheP;
    Transform* target = n.ShootTarget.get();
    // Tested before the general seated case, which would otherwise switch the look-at off for an
    // NPC shooting from a vehicle.
    if (n.IsVehicleShoot && n.InVehicle && target && Spine) {
        anim->SetLookAtPosition(target->position());
        // All the turning goes to the body, none to the head.
        anim->SetLookAtWeight(1, 1, 0, 0, 0.5f);
        return;
    }
    if (n.WasRagdolled || n.InVehicle) {
        anim->SetLookAtWeight(0);
        return;
    }
    if (n.IsAttacking && target) {
        anim->SetLookAtPosition(target->position());
        // Body and head each take part only if their bone is assigned.
        anim->SetLookAtWeight(1, Spine ? 1.f : 0.f, Head ? 1.f : 0.f, 0, 0.5f);
    } else if (LookTarget && Head) {
        anim->SetLookAtPosition(LookTarget->position());
        // Out of combat just the head turns, and the spine keeps its animation.
        anim->SetLookAtWeight(1, 0, 1, 0, 0.5f);
    } else {
        anim->SetLookAtWeight(0);
    }
}

void ModelNPC::Reloading() {
    // Going unarmed or being knocked down abandons the reload; the gun later starts it anew with
    // its full duration.
    if (whichweapon == 0 || TheP->WasRagdolled) ShouldReload = false;
    const WeaponManager* w = TheP->Weapons();
    if (Time::time() > ReloadTimestamp && ShouldReload && w && w->WhichWeapon != 0) Reload();
}

void ModelNPC::Reload() {
    if (whichweapon < 0 || whichweapon >= static_cast<int>(Guns.size()) || !Guns[whichweapon]) return;
    GunManager* g = Guns[whichweapon]->GetComponent<GunManager>();
    if (!g || g->Bullets >= g->ClipSize) return;
    // GunManager starts an NPC's reload whatever Mag holds, so the count can pass below zero, from
    // 0 to -1, and the clip is still filled.
    g->Mag -= 1;
    g->Bullets = g->ClipSize;
    ShouldReload = false;
}

void ModelNPC::LoopWeapon(int whichWeapon) {
    // With everything switched off first, an empty or invalid entry means empty hands.
    for (auto& gun : Guns)
        if (gun) gun->SetActive(false);
    if (whichWeapon >= 0 && whichWeapon < static_cast<int>(Guns.size()) && Guns[whichWeapon])
        Guns[whichWeapon]->SetActive(true);
}

// Bone colliders exist only in the ragdoll; the bones ride kinematic while animated.
void ModelNPC::CollidersManager() {
    // Follows the animator that RagdollControl has just switched; the NPC's own flags serve when
    // no animator exists.
    const bool ragdoll = Anim ? !Anim->enabled() : (TheP->IsDead || TheP->IsRagdoll);
    if (ragdoll != ragdollBodies_) SetRagdollBodies(ragdoll);
}

void ModelNPC::SetRagdollBodies(bool ragdoll) {
    // Stored so that later frames skip the work, and read by SetLayerRecursively when Layers runs
    // next.
    ragdollBodies_ = ragdoll;
    const Vector3 carry = TheP->Rbdy ? TheP->Rbdy->velocity : Vector3::zero();
    character::SetRagdollBodies(gameObject(), ragdoll, Seated(), carry);
}

void ModelNPC::Layers() {
    // Getting in or out of a vehicle changes the wanted layer, and the whole hierarchy is then
    // rewritten once.
    const int wanted = Seated() ? kSeatedLayer : kOnFootLayer;
    if (gameObject().layer != wanted) SetLayerRecursively(&gameObject(), wanted);
}

void ModelNPC::SetLayerRecursively(GameObject* obj, int newLayer) {
    character::SetLayerWithBodies(obj, newLayer, Seated() || !ragdollBodies_);
}

void ModelNPC::CancelJump() {
    if (Anim) Anim->SetBool("Jump", false);
}

void ModelNPC::CancelGetUp() {
    if (Anim) {
        Anim->SetBool("GetUpBack", false);
        Anim->SetBool("GetUpFront", false);
    }
    // Ends the recovery, so movement parameters, aiming on foot and reloading work again.
    if (TheP) TheP->WasRagdolled = false;
}

void ModelNPC::DeclareFields(FieldRegistry& f) {
    f.Field("TheCancelLoop", TheCancelLoop);
    f.Field("ShouldReload", ShouldReload);
    f.Field("ReloadTimestamp", ReloadTimestamp);
    f.Field("whichweapon", whichweapon);
}

}  // namespace isles
