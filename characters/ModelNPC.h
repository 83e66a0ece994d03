#pragma once
/// An NPC's character model: feeds the animator from the NPC each frame, switches between the
/// animated pose and the ragdoll (and picks the get-up animation from how the body lies),
/// turns head and spine toward what the NPC attacks, shows the gun its weapon selector names,
/// completes reloads, and keeps the model's layers and bone colliders in step with being
/// seated, animated or ragdolled. A model whose NPC is gone removes itself.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class Animator;
class NPC;

class ModelNPC : public Behaviour {
public:
    /// Point the head looks at while walking.
    Ref<Transform> LookTarget;
    /// Head, neck and spine bones.
    Ref<Transform> Head, Neck, Spine;
    /// The model's animator (found on the same object when created).
    Ref<Animator> Anim;
    /// The owner (found above the model when created).
    Ref<NPC> TheP;
    /// Idle turn passed to the state machine (a scene value, never changed).
    float IdleRotX = 0;
    /// The hips bone, the ragdoll's main body.
    Ref<Transform> Hips;
    /// Value of the bool parameter "CancelLoop"; flipped by the ragdoll toggle.
    bool TheCancelLoop = false;
    /// A reload is in progress.
    bool ShouldReload = false;
    /// Game time the reload ends.
    float ReloadTimestamp = 0;
    /// Held guns by weapon number; entry 0 is the unarmed entry.
    std::vector<Ref<GameObject>> Guns;
    /// The weapon number shown this frame.
    int whichweapon = 0;

    /// The per-frame step, called at the end of the NPC's.
    void ManualUpdate();
    /// Deactivates every gun, then activates Guns[whichWeapon].
    void LoopWeapon(int whichWeapon);
    /// Completes a reload when the current gun's clip is not full; the magazine count is not
    /// checked, so an NPC's may go below zero.
    void Reload();
    /// Sets the layer of obj and its descendants; bodies below ride kinematic while seated.
    void SetLayerRecursively(GameObject* obj, int newLayer);
    /// Animation events.
    void CancelJump();
    void CancelGetUp();
    void CancelLoop() {}

    void Awake() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    void WeaponAnim();
    void AnimControl();
    void RagdollControl();
    void Aim(bool animated);
    void Reloading();
    void CollidersManager();
    void Layers();
    bool Seated() const;
    void SetRagdollBodies(bool ragdoll);

    bool hadOwner_ = false;
    bool ragdollBodies_ = false;
};

}  // namespace isles
