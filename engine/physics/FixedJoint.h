#pragma once
/// Holds the connected body at the relative pose it had when the joint was made.
#include "engine/physics/Joint.h"

namespace isles {

class FixedJoint final : public Joint {};

}  // namespace isles
