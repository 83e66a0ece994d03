#pragma once
/// The limbs inverse kinematics can pin, numbered as the game numbers them, and their hints.

namespace isles {

/// End of a limb chain: left foot 0, right foot 1, left hand 2, right hand 3.
enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

/// The middle joint of a limb chain, which bends toward its hint position.
enum class AvatarIKHint { LeftKnee = 0, RightKnee = 1, LeftElbow = 2, RightElbow = 3 };

}  // namespace isles
