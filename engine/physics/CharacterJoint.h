#pragma once
/// A ball joint with twist about the joint axis and swing limits about the other two (ragdolls, chains).
#include "engine/physics/Joint.h"

namespace isles {

class CharacterJoint final : public Joint {
public:
    /// Second axis in local space; swing1 turns about it, swing2 about axis x swingAxis.
    Vector3 swingAxis{0, 1, 0};
    /// Twist range in degrees; the solver uses a symmetric span of the larger magnitude.
    float lowTwistLimit = -20;
    float highTwistLimit = 70;
    float swing1Limit = 40;
    float swing2Limit = 40;
};

}  // namespace isles
