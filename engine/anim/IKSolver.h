#pragma once
/// Analytic inverse kinematics on bone transforms: two-bone limbs toward a goal and a
/// look-at spread over spine, neck and head.
#include "engine/core/Math.h"

namespace isles {

class Transform;

class IKSolver {
public:
    /// Turns upper and lower so end reaches toward goal (blended by positionWeight), the joint
    /// bending toward pole; a goal out of reach leaves the limb straight, pointing at it. Then
    /// turns end toward rotation by rotationWeight.
    static void SolveTwoBone(Transform& upper, Transform& lower, Transform& end, Vector3 goal, float positionWeight,
                             Quaternion rotation, float rotationWeight, Vector3 pole);

    /// Turns bone by weight (0..1) so its local axis `forwardAxis` points along direction.
    static void TurnToward(Transform& bone, Vector3 forwardAxis, Vector3 direction, float weight);

    /// direction limited to within maxDegrees of reference.
    static Vector3 ClampDirection(Vector3 direction, Vector3 reference, float maxDegrees);
};

}  // namespace isles
