/*
 * In each IK pass the component finds the model above it, then lets PlayerPass or NpcPass decide
 * whether the limb is pinned and to what. Those two leave their answer in ikActive and BodyPart,
 * and the end of OnAnimatorIK turns it into goal weights and poses. DriverTargets serves the
 * player in a vehicle and NPCs that are not companions, reading the vehicle kept in PartHolders.
 */
#include "characters/IKControl.h"

#include "characters/GunParts.h"
#include "characters/Model.h"
#include "characters/ModelNPC.h"
#include "characters/NPC.h"
#include "characters/Player.h"
#include "engine/anim/Animator.h"
#include "vehicles/BikeController.h"
#include "vehicles/VehicleManagerOld.h"

namespace isles {
namespace {

// The companion's hand point the player's right hand holds, when the companion has one.
Transform* CompanionHand(const Player& p) {
    if (!p.TheCompanion) return nullptr;
    if (const NPC* companion = p.TheCompanion->GetComponent<NPC>(); companion && companion->LeftHandHold)
        return companion->LeftHandHold.get();
    return p.TheCompanion->transform().Find("LeftHandHold");
}

const GunParts* AttackGrips(const ModelNPC& model, const NPC& npc) {
    const int slot = npc.WhichWeaponAttack;
    // A bad slot, an empty one or a gun without grips yields null, and the caller then keeps its
    // former target.
    if (slot < 0 || slot >= static_cast<int>(model.Guns.size()) || !model.Guns[slot]) return nullptr;
    return model.Guns[slot]->GetComponent<GunParts>();
}

}  // namespace

void IKControl::Awake() { animator = gameObject().GetComponent<Animator>(); }

bool IKControl::PlayerPass(const Player& p) {
    // Motorbikes are left out: on one, both conditions fail, the pass returns false and the limb
    // goes back to the animation.
    if (p.InVehicle && p.TheVehicle && !p.TheVehicle->GetComponent<BikeController>()) {
        ikActive = true;
        PartHolders = p.TheVehicle->GetComponent<VehicleManagerOld>();
    } else {
        // On foot only the right hand can be pinned, and only while the player holds hands.
        ikActive = !p.InVehicle && p.HandHold && IsRightHand;
    }
    if (!ikActive) return false;
    if (IsRightHand && !p.InVehicle && p.HandHold) {
        if (Transform* hand = CompanionHand(p)) BodyPart = hand;
        return true;
    }
    DriverTargets();
    return true;
}

bool IKControl::NpcPass(const ModelNPC& model, const NPC& npc) {
    const bool hand = IsLeftHand || IsRightHand;
    if (!npc.InVehicle) {
        // On foot an attack pins both hands; otherwise just the left hand is pinned, while holding
        // hands.
        ikActive = npc.IsAttacking ? hand : (IsLeftHand && npc.HoldHand);
    } else {
        ikActive = true;
        PartHolders = npc.TheVehicle ? npc.TheVehicle->GetComponent<VehicleManagerOld>() : nullptr;
    }
    if (!ikActive) return false;
    if (!npc.IsCompanion) {
        DriverTargets();
        return true;
    }
    // From here on it is a companion, who takes the passenger targets. Attacking comes before
    // sitting for the hands, so in a vehicle they go to the gun while the legs stay on the seat's
    // points.
    const GunParts* grips = npc.IsAttacking ? AttackGrips(model, npc) : nullptr;
    const VehicleManagerOld* v = npc.InVehicle ? PartHolders.get() : nullptr;
    Transform* target = nullptr;
    if (IsLeftHand) {
        if (npc.IsAttacking) target = grips ? grips->LeftHand.get() : nullptr;
        else if (v) target = v->PLHand.get();
        else if (const Player* p = npc.ThePlayer()) target = p->RightHandHold.get();
    } else if (IsRightHand) {
        if (npc.IsAttacking) target = grips ? grips->RightHand.get() : nullptr;
        else if (v) target = v->PRHand.get();
    } else if (v && IsRightLeg) {
        target = v->PRLeg.get();
    } else if (v && IsLeftLeg) {
        target = v->PLLeg.get();
    }
    // With no target found, BodyPart keeps its last value and the limb stays pinned there.
    if (target) BodyPart = target;
    return true;
}

void IKControl::DriverTargets() {
    const VehicleManagerOld* v = PartHolders.get();
    if (!v) return;
    Transform* target = nullptr;
    // The first flag set wins, so a component with several flags would drive all its limbs to one
    // target.
    if (IsLeftHand) target = v->LHand.get();
    else if (IsRightHand) target = v->RHand.get();
    else if (IsRightLeg) target = v->RLeg.get();
    else if (IsLeftLeg) target = v->LLeg.get();
    if (target) BodyPart = target;
}

void IKControl::FindModels() {
    model_ = gameObject().GetComponentInParent<Model>();
    npcModel_ = gameObject().GetComponentInParent<ModelNPC>();
    modelsFound_ = true;
}

void IKControl::OnAnimatorIK(int) {
    Animator* anim = animator.get();
    if (!anim) return;
    // Cleared first, so a limb without a model or character falls through to the release below.
    ikActive = false;
    // A parent change clears modelsFound_; while neither model is found, the search repeats on
    // every pass.
    if (!modelsFound_ || (!model_ && !npcModel_)) FindModels();
    if (const Model* model = model_.get(); model && model->TheP) {
        PlayerPass(*model->TheP);
    } else if (const ModelNPC* npcModel = npcModel_.get(); npcModel && npcModel->TheP) {
        NpcPass(*npcModel, *npcModel->TheP);
    }
    struct Limb {
        bool on;
        AvatarIKGoal goal;
    };
    const Limb limbs[] = {{IsRightHand, AvatarIKGoal::RightHand},
                          {IsLeftHand, AvatarIKGoal::LeftHand},
                          {IsRightLeg, AvatarIKGoal::RightFoot},
                          {IsLeftLeg, AvatarIKGoal::LeftFoot}};
    if (!ikActive) {
        for (const Limb& l : limbs) {
            if (!l.on) continue;
            // Zero weight hands the limb back to the animation; it has to be set, as a weight of 1
            // may remain from an earlier pass.
            anim->SetIKPositionWeight(l.goal, 0);
            anim->SetIKRotationWeight(l.goal, 0);
        }
        // The look-at is shared with the model's head turn: release it only if this limb owns one.
        if (lookObj) anim->SetLookAtWeight(0);
        return;
    }
    if (lookObj) {
        anim->SetLookAtWeight(1);
        anim->SetLookAtPosition(lookObj->position());
    }
    // An active limb without a target leaves its goals untouched.
    if (!BodyPart) return;
    for (const Limb& l : limbs) {
        if (!l.on) continue;
        anim->SetIKPositionWeight(l.goal, 1);
        anim->SetIKRotationWeight(l.goal, 1);
        anim->SetIKPosition(l.goal, BodyPart->position());
        anim->SetIKRotation(l.goal, BodyPart->rotation());
    }
}

}  // namespace isles
