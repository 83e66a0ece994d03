/*
 * ManualUpdate runs the whole frame as a fixed chain: animator parameters, ragdoll or animated
 * pose, weapon, reload, bone bodies, layers. The steps pass state along through whichweapon, the
 * animator's enabled flag and ragdollBodies_, so their order matters. The held GunManager starts a
 * reload by setting ShouldReload and ReloadTimestamp here, and Reload completes it by writing the
 * clip back into the gun. CancelGetUp ends the recovery phase, during which movement parameters,
 * aiming and reloading are suspended.
 */
#include "characters/Model.h"

#include "characters/CharacterMotion.h"
#include "characters/GunManager.h"
#include "characters/Player.h"
#include "characters/TheCam.h"
#include "characters/WeaponManager.h"
#include "common/GameManagerFace.h"
#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "vehicles/BikeController.h"
#include "vehicles/bike/BikerAnim.h"

namespace isles {
namespace {

constexpr int kOnFootLayer = 9;
constexpr int kSeatedLayer = 18;

void SwitchController(Animator& anim, const Animator* source) {
    // Assigns only a controller that differs, so the call each frame does nothing until the source
    // changes; a missing source keeps the current one.
    if (source && source->runtimeAnimatorController() && anim.runtimeAnimatorController() != source->runtimeAnimatorController())
        anim.SetController(source->runtimeAnimatorController());
}

}  // namespace

void Model::Awake() {
    Anim = gameObject().GetComponent<Animator>();
    TheP = gameObject().GetComponentInParent<Player>();
    // The player gets its link back to the model here, which still holds once the ragdoll is
    // detached from its parent.
    if (TheP) TheP->TheModel = &gameObject();
    if (!Hips)
        if (Transform* hips = transform().Find("Hips")) Hips = hips;
    if (!BikerAnim) {
        auto* pose = gameObject().GetComponent<isles::BikerAnim>();
        if (!pose) pose = gameObject().AddComponent<isles::BikerAnim>();
        // Off until RagdollControl sees the player on a motorbike.
        pose->SetEnabled(false);
        BikerAnim = pose;
    }
    OnMessage("CancelJump", [this] { CancelJump(); });
    OnMessage("CancelGetUp", [this] { CancelGetUp(); });
    OnMessage("CancelLoop", [this] { CancelLoop(); });
}

bool Model::Seated() const { return TheP && TheP->InVehicle; }

void Model::ManualUpdate() {
    // The private steps below use TheP without a test and rely on this one.
    if (!TheP) return;
    // On foot the animator runs in step with the physics, seated with the frame.
    if (Anim) Anim->updateMode = Seated() ? AnimatorUpdateMode::Normal : AnimatorUpdateMode::AnimatePhysics;
    AnimControl();
    RagdollControl();
    WeaponAnim();
    Reloading();
    CollidersManager();
    Layers();
}

void Model::AnimControl() {
    Animator* anim = Anim.get();
    if (!anim) return;
    Player& p = *TheP;
    // Played from the start on every frame until the timestamp passes, which holds the get-up at
    // its beginning.
    if (p.RagdollTimestamp > Time::time()) anim->Play("GetUpFront", 0, 0);
    anim->SetBool("WasRagdolled", p.WasRagdolled);
    anim->SetBool("InWater", p.InWater());
    anim->SetFloat("BodySpeed", p.Rbdy ? p.Rbdy->speed() : 0.f);
    anim->SetBool("Seated", p.InVehicle);
    // While getting up, the movement parameters below keep their last values.
    if (p.WasRagdolled) {
        anim->SetBool("CancelLoop", true);
        return;
    }
    const TheCam* rig = p.CamRig();
    IdleRotX = rig ? rig->MouseX : 0.f;
    anim->SetFloat("IdleRotX", IdleRotX);
    // In a vehicle V alone does not count as walking.
    const bool moving = p.H != 0 || (p.V != 0 && !p.InVehicle);
    // Scaled by one eighth: a BodySpeed of 4 gives 0.5 and 8 gives 1; in the air or standing still
    // it is 0.
    anim->SetFloat("Speed", p.IsGrounded && moving ? p.BodySpeed * 0.125f : 0.f);
    anim->SetFloat("XInput", p.InVehicle ? 0.f : p.H);
    anim->SetFloat("YInput", p.InVehicle ? 0.f : p.V);
    // A seated player counts as grounded, so the state machine does not take him for falling.
    anim->SetBool("IsGrounded", p.InVehicle ? true : p.IsGrounded);
}

void Model::RagdollControl() {
    Player& p = *TheP;
    Animator* anim = Anim.get();
    BikeController* bike = p.TheVehicle ? p.TheVehicle->GetComponent<BikeController>() : nullptr;
    const bool onBike = bike != nullptr;
    if (anim) SwitchController(*anim, onBike ? p.BikeAnim.get() : p.PlayerAnim.get());
    if (auto* pose = dynamic_cast<isles::BikerAnim*>(BikerAnim.get()); pose && onBike) {
        pose->Spine = Spine;
        pose->Bike = bike;
    }
    if (BikerAnim) BikerAnim->SetEnabled(onBike);
    if (Hips && anim) {
        // Hips whose forward axis points upward mean the body lies on its back; a level axis
        // counts as lying on the front.
        const bool onBack = Hips->forward().y > 0;
        anim->SetBool("GetUpFront", !onBack);
        anim->SetBool("GetUpBack", onBack);
    }
    if (anim) anim->SetBool("CancelLoop", TheCancelLoop);
    const bool animated = !p.IsDead && !p.IsRagdoll;
    // CollidersManager reads this flag later in the same frame to choose between animated bones
    // and ragdoll.
    if (anim) anim->SetEnabled(animated);
    if (!animated) {
        // Detached with its world pose kept, so the ragdoll no longer moves with the player's
        // object.
        transform().SetParent(nullptr, true);
        return;
    }
    if (GameObject* holder = p.ModelHolder.get()) {
        // True on the first animated frame after a ragdoll: the model snaps to the holder's pose,
        // then is attached there. Later frames skip this.
        if (transform().parent() != &holder->transform()) {
            transform().SetPositionAndRotation(holder->transform().position(), holder->transform().rotation());
            transform().SetParent(&holder->transform(), true);
        }
    }
    if (!anim) return;
    if (LookTarget && !p.WasRagdolled && !p.InVehicle) {
        anim->SetLookAtPosition(LookTarget->position());
        // Only the head follows the target; body and eyes have zero weight.
        anim->SetLookAtWeight(1, 0, 1, 0, 0.5f);
    } else {
        anim->SetLookAtWeight(0);
    }
}

void Model::WeaponAnim() {
    Player& p = *TheP;
    const WeaponManager* w = p.Weapons();
    whichweapon = w ? w->WhichWeapon : 0;
    if (whichweapon >= 0 && whichweapon < static_cast<int>(Guns.size())) {
        const GameObject* gun = Guns[whichweapon].get();
        // The guns are switched only when the wanted one is not active yet.
        if (gun && !gun->activeSelf()) LoopWeapon(whichweapon);
    }
    const TheCam* rig = p.CamRig();
    const bool aiming = rig && rig->IsAiming;
    const bool shooting = w && w->IsShooting;
    Animator* anim = Anim.get();
    if (!anim) return;
    // Weapon 2 is also raised by shooting, weapon 1 by the camera rig's aiming alone.
    if (whichweapon == 2) anim->SetBool("Aim", shooting || aiming);
    else if (whichweapon == 1) anim->SetBool("Aim", aiming);
    // Layer 1 counts only while weapon 1 aims or shoots, layer 2 for as long as weapon 2 is held;
    // getting up turns both off.
    if (whichweapon == 1 && !p.WasRagdolled && (aiming || shooting)) {
        anim->SetLayerWeight(1, 1);
        anim->SetLayerWeight(2, 0);
    } else if (whichweapon == 2 && !p.WasRagdolled) {
        anim->SetLayerWeight(2, 1);
    } else {
        anim->SetLayerWeight(1, 0);
        anim->SetLayerWeight(2, 0);
    }
}

void Model::Reloading() {
    // Dropping the flag also restarts the clock: when the gun next asks for a reload, it sets a
    // new ReloadTimestamp with the full ReloadTime.
    if (whichweapon == 0 || TheP->WasRagdolled) ShouldReload = false;
    const WeaponManager* w = TheP->Weapons();
    if (Time::time() > ReloadTimestamp && ShouldReload && w && w->WhichWeapon != 0) Reload();
}

void Model::Reload() {
    if (whichweapon < 0 || whichweapon >= static_cast<int>(Guns.size()) || !Guns[whichweapon]) return;
    GunManager* g = Guns[whichweapon]->GetComponent<GunManager>();
    if (!g) return;
    const int clip = g->ClipSize;
    // With ClipSize 9, Bullets 0 and Mag 3, this leaves 9 and 2. A full clip costs no spare.
    if (g->Bullets < clip) {
        g->Mag -= 1;
        g->Bullets = clip;
        ShouldReload = false;
    }
}

void Model::LoopWeapon(int whichWeapon) {
    // All go off first, so a number out of range leaves no gun showing.
    for (auto& gun : Guns)
        if (gun) gun->SetActive(false);
    if (whichWeapon >= 0 && whichWeapon < static_cast<int>(Guns.size()) && Guns[whichWeapon])
        Guns[whichWeapon]->SetActive(true);
}

// Bone colliders exist only in the ragdoll; the bones ride kinematic while animated.
void Model::CollidersManager() {
    // The animator's state decides; the player's flags stand in only when there is no animator.
    const bool animating = Anim ? Anim->enabled() : !(TheP->IsDead || TheP->IsRagdoll);
    const bool ragdoll = !animating;
    // The bones are touched only when the state changes.
    if (ragdoll == ragdollBodies_) return;
    SetRagdollBodies(ragdoll);
}

void Model::SetRagdollBodies(bool ragdoll) {
    ragdollBodies_ = ragdoll;
    const Vector3 carry = TheP && TheP->Rbdy ? TheP->Rbdy->velocity : Vector3::zero();
    character::SetRagdollBodies(gameObject(), ragdoll, Seated(), carry);
}

void Model::Layers() {
    const int wanted = Seated() ? kSeatedLayer : kOnFootLayer;
    // Only the root's layer is compared, so a descendant changed on its own is not noticed.
    if (gameObject().layer != wanted) SetLayerRecursively(&gameObject(), wanted);
}

void Model::SetLayerRecursively(GameObject* obj, int newLayer) {
    character::SetLayerWithBodies(obj, newLayer, Seated() || !ragdollBodies_);
}

void Model::SetCapsuleRecursively(GameObject* obj, bool newState) {
    if (!obj) return;
    // Each visit reaches one capsule and one box in the subtree; the recursion below gets to those
    // further down.
    if (auto* capsule = obj->GetComponentInChildren<CapsuleCollider>(true)) capsule->SetEnabled(newState);
    if (auto* box = obj->GetComponentInChildren<BoxCollider>(true)) box->SetEnabled(newState);
    for (Transform* child : obj->transform().children()) SetCapsuleRecursively(&child->gameObject(), newState);
}

void Model::CancelJump() {
    if (Anim) Anim->SetBool("Jump", false);
}

void Model::CancelGetUp() {
    if (Anim) {
        Anim->SetBool("GetUpBack", false);
        Anim->SetBool("GetUpFront", false);
    }
    // Lets movement parameters, look-at, aiming layers and reloading resume.
    if (TheP) TheP->WasRagdolled = false;
}

void Model::DeclareFields(FieldRegistry& f) {
    f.Field("IdleRotX", IdleRotX);
    f.Field("TheCancelLoop", TheCancelLoop);
    f.Field("ShouldReload", ShouldReload);
    f.Field("ReloadTimestamp", ReloadTimestamp);
    f.Field("whichweapon", whichweapon);
}

}  // namespace isles
