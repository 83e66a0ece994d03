#pragma once
/// A chase follower: eases its object onto the target's position and turns it, level, toward
/// the target's heading. The camera rig enables one per vehicle kind in the automatic view.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class FollowTargetCamera : public Behaviour {
public:
    /// What is followed.
    Ref<Transform> Target;
    /// Share per second of the remaining distance closed.
    float PositionFolowForce = 5;
    /// Share per second of the remaining turn closed.
    float RotationFolowForce = 5;

    void LateUpdate() override;
};

}  // namespace isles
