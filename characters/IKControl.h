#pragma once
/// Pins one limb of a character model to a target in the animator's IK pass: the steering
/// wheel and pedals of the vehicle its character sits in, the passenger's grips, the hands
/// the player and the companion hold, or the grips of the gun an attacking companion holds.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class Animator;
class Model;
class ModelNPC;
class NPC;
class Player;
class VehicleManagerOld;

class IKControl : public Behaviour {
public:
    /// The model's animator (found on the same object when created).
    Ref<Animator> animator;
    /// The vehicle whose limb targets are used.
    Ref<VehicleManagerOld> PartHolders;
    bool ikActive = false;
    /// The current target.
    Ref<Transform> BodyPart;
    /// Optional look-at target.
    Ref<Transform> lookObj;
    /// Which limbs this component drives.
    bool IsLeftHand = false, IsRightHand = false, IsRightLeg = false, IsLeftLeg = false;

    void Awake() override;
    void OnAnimatorIK(int layer) override;
    void OnTransformParentChanged() override { modelsFound_ = false; }

private:
    /// The player's or the NPC's model above this limb, looked up again after a parent change:
    /// the IK pass runs for every limb of every character each frame.
    void FindModels();
    Ref<Model> model_;
    Ref<ModelNPC> npcModel_;
    bool modelsFound_ = false;
    bool PlayerPass(const Player& p);
    bool NpcPass(const ModelNPC& model, const NPC& npc);
    void DriverTargets();
};

}  // namespace isles
