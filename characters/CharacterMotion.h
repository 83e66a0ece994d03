#pragma once
/// The movement rules the player and the NPCs share: the tuning of their rigid-body walk, the
/// horizontal velocity step, the step-up onto low ledges, the ragdoll toggle, and the ragdoll
/// bodies and layers of their models.
#include "engine/core/Math.h"
#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"

namespace isles {

class Rigidbody;

namespace character {

/// A body hitting the character faster than this knocks it down, m/s.
inline constexpr float kKnockDownSpeed = 5;
/// The drag the character's body moves toward on the ground.
inline constexpr float kGroundDrag = 6;
/// Steering in the air is this many times weaker than on the ground.
inline constexpr float kAirSteering = 5;
/// Speed factor of airborne movement while in water.
inline constexpr float kSwimMultiplier = 5;

/// Pushes `body` toward `wanted` (world m/s) on the horizontal axes, each by at most
/// `maxVelocityChange` per physics step; the vertical speed is left alone.
void HorizontalStep(Rigidbody& body, Vector3 wanted, float maxVelocityChange);
/// Lifts `root` by `offset`, keeping its body's velocity, when the contact lies in the step band
/// between `minStep` and `maxStep` below the root and touches nothing that blocks a step
/// (buildings, characters, vehicles). Returns whether it stepped.
bool StepUp(Transform& root, Rigidbody* body, const Collision& c, float minStep, float maxStep, Vector3 offset);

/// The ragdoll toggle: a limp character gets up (unless dead) and the model's loop flips; a
/// standing one goes limp unless its model is mid-loop.
template <typename ModelT>
void ToggleRagdoll(bool& isRagdoll, bool isDead, float& ragdollTimestamp, float now, ModelT* model) {
    if (isRagdoll) {
        ragdollTimestamp = now + 0.1f;
        if (!isDead) isRagdoll = false;
        if (model) model->TheCancelLoop = !model->TheCancelLoop;
    } else if (!model || !model->TheCancelLoop) {
        if (model) model->TheCancelLoop = true;
        isRagdoll = true;
    } else {
        model->TheCancelLoop = false;
    }
}

/// Switches a model's ragdoll colliders and bodies: on, they take `carry` (the way the character
/// was moving) and are dynamic unless `seated`; off, they are disabled and kinematic.
void SetRagdollBodies(GameObject& model, bool ragdoll, bool seated, Vector3 carry);
/// Sets the layer of `obj` and every descendant, depth first, and the descendants' bodies
/// kinematic as given; null is ignored.
void SetLayerWithBodies(GameObject* obj, int layer, bool kinematic);

}  // namespace character
}  // namespace isles
