#pragma once
/// Pins one limb of a character model to a target in the animator's IK pass: the steering
/// wheel and pedals of the vehicle the player drives, or the companion's hand on foot.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class Animator;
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
};

}  // namespace isles
