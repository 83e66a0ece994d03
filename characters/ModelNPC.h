#pragma once
/// An NPC's character model: the animator events, the held guns, and the parts of its step
/// that need nothing of the NPC's behaviour (a vanished owner, a ragdoll fallen through the
/// ground). The NPC-driven parameters and aiming come with the NPC behaviour.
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
    /// Idle turn passed to the state machine (a scene value).
    float IdleRotX = 0;
    /// The hips bone, the ragdoll's main body.
    Ref<Transform> Hips;
    bool TheCancelLoop = false;
    bool ShouldReload = false;
    float ReloadTimestamp = 0;
    /// Held guns by weapon number; entry 0 is the unarmed entry.
    std::vector<Ref<GameObject>> Guns;
    int whichweapon = 0;

    /// The per-frame step, called at the end of the NPC's.
    void ManualUpdate();
    /// Deactivates every gun, then activates Guns[whichWeapon].
    void LoopWeapon(int whichWeapon);
    /// Animation events.
    void CancelJump();
    void CancelGetUp();
    void CancelLoop() {}

    void Awake() override;

private:
    bool hadOwner_ = false;
};

}  // namespace isles
