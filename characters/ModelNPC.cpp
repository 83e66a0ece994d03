#include "characters/ModelNPC.h"

#include "characters/NPC.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Scene.h"

namespace isles {
namespace {

constexpr float kLostHeight = -10;
constexpr float kRescueHeight = 100;

}  // namespace

void ModelNPC::Awake() {
    Anim = gameObject().GetComponent<Animator>();
    TheP = gameObject().GetComponentInParent<NPC>();
    hadOwner_ = static_cast<bool>(TheP);
    if (!Hips)
        if (Transform* hips = transform().Find("Hips")) Hips = hips;
    OnMessage("CancelJump", [this] { CancelJump(); });
    OnMessage("CancelGetUp", [this] { CancelGetUp(); });
    OnMessage("CancelLoop", [this] { CancelLoop(); });
}

void ModelNPC::ManualUpdate() {
    if (hadOwner_ && !TheP) {
        gameObject().scene().Destroy(&gameObject());
        return;
    }
    // A ragdoll that fell through the ground comes back from high above the same spot.
    const bool ragdoll = Anim && !Anim->enabled();
    if (ragdoll && Hips && Hips->position().y < kLostHeight) {
        const Vector3 at = Hips->position();
        Hips->SetPosition({at.x, kRescueHeight, at.z});
    }
}

void ModelNPC::LoopWeapon(int whichWeapon) {
    for (auto& gun : Guns)
        if (gun) gun->SetActive(false);
    if (whichWeapon >= 0 && whichWeapon < static_cast<int>(Guns.size()) && Guns[whichWeapon])
        Guns[whichWeapon]->SetActive(true);
}

void ModelNPC::CancelJump() {
    if (Anim) Anim->SetBool("Jump", false);
}

void ModelNPC::CancelGetUp() {
    if (Anim) {
        Anim->SetBool("GetUpBack", false);
        Anim->SetBool("GetUpFront", false);
    }
}

}  // namespace isles
