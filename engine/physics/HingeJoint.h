#pragma once
/// Rotation about the joint axis only, optionally within limits.
#include "engine/physics/Joint.h"

namespace isles {

/// Limits of an angle in degrees.
struct JointLimits {
    float min = 0;
    float max = 0;
};

class HingeJoint final : public Joint {
public:
    bool useLimits = false;
    JointLimits limits;
};

}  // namespace isles
