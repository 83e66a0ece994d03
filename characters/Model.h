#pragma once
/// The player's character model: feeds the animator from the Player each frame, switches
/// between the animated pose and the ragdoll (and picks the get-up animation from how the body
/// lies), shows the held gun with its aiming layers, completes reloads, and keeps the model's
/// layers and bone colliders in step with being seated, animated or ragdolled.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class Animator;
class Player;

class Model : public Behaviour {
public:
    /// Point the head looks at while walking.
    Ref<Transform> LookTarget;
    /// Head and spine bones.
    Ref<Transform> Head, Spine;
    /// The model's animator (found on the same object when created).
    Ref<Animator> Anim;
    /// The owner (found above the model when created).
    Ref<Player> TheP;
    /// Last horizontal look input, passed to the state machine.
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
    /// The motorbike rider pose component (made on the model when created), on only while riding.
    Ref<Behaviour> BikerAnim;

    /// The per-frame step, called at the end of the Player's.
    void ManualUpdate();
    /// Deactivates every gun, then activates Guns[whichWeapon].
    void LoopWeapon(int whichWeapon);
    /// Completes a reload when the current gun's clip is not full.
    void Reload();
    /// Sets the layer of obj and its descendants; bodies below ride kinematic while animated.
    void SetLayerRecursively(GameObject* obj, int newLayer);
    /// Enables or disables the capsule and box colliders on obj and each descendant.
    static void SetCapsuleRecursively(GameObject* obj, bool newState);
    /// Animation event: the jump is over.
    void CancelJump();
    /// Animation event: the get-up is over.
    void CancelGetUp();
    /// Animation event kept for the clips; does nothing.
    void CancelLoop() {}

    void Awake() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    void AnimControl();
    void RagdollControl();
    void WeaponAnim();
    void Reloading();
    void CollidersManager();
    void Layers();
    bool Seated() const;
    void SetRagdollBodies(bool ragdoll);

    bool ragdollBodies_ = false;
};

}  // namespace isles
