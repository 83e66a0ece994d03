#pragma once
/// A gun's grip points, where the hand inverse kinematics puts the hands.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class GunParts : public Behaviour {
public:
    /// Grip of the right hand.
    Ref<Transform> RightHand;
    /// Grip of the left hand.
    Ref<Transform> LeftHand;
};

}  // namespace isles
