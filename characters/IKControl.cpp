#include "characters/IKControl.h"

#include "characters/Model.h"
#include "characters/Player.h"
#include "engine/anim/Animator.h"
#include "vehicles/BikeController.h"
#include "vehicles/VehicleManagerOld.h"

namespace isles {
namespace {

// The companion's hand the player's right hand holds, when the companion has one.
Transform* CompanionHand(const Player& p) {
    if (!p.TheCompanion) return nullptr;
    return p.TheCompanion->transform().Find("LeftHandHold");
}

}  // namespace

void IKControl::Awake() { animator = gameObject().GetComponent<Animator>(); }

void IKControl::OnAnimatorIK(int) {
    Animator* anim = animator.get();
    if (!anim) return;
    const Model* model = gameObject().GetComponentInParent<Model>();
    const Player* p = model ? model->TheP.get() : nullptr;
    ikActive = false;
    bool handInHand = false;
    if (p && p->InVehicle && p->TheVehicle && !p->TheVehicle->GetComponent<BikeController>()) {
        ikActive = true;
        PartHolders = p->TheVehicle->GetComponent<VehicleManagerOld>();
    } else if (p && !p->InVehicle && p->HandHold && IsRightHand) {
        ikActive = true;
        handInHand = true;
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
            anim->SetIKPositionWeight(l.goal, 0);
            anim->SetIKRotationWeight(l.goal, 0);
        }
        // The look-at is shared with the model's head turn: release it only if this limb owns one.
        if (lookObj) anim->SetLookAtWeight(0);
        return;
    }
    if (handInHand) {
        if (Transform* hand = p ? CompanionHand(*p) : nullptr) BodyPart = hand;
    } else if (const VehicleManagerOld* v = PartHolders.get()) {
        Transform* target = nullptr;
        if (IsLeftHand) target = v->LHand.get();
        else if (IsRightHand) target = v->RHand.get();
        else if (IsRightLeg) target = v->RLeg.get();
        else if (IsLeftLeg) target = v->LLeg.get();
        if (target) BodyPart = target;
    }
    if (lookObj) {
        anim->SetLookAtWeight(1);
        anim->SetLookAtPosition(lookObj->position());
    }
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
