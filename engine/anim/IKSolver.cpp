/*
 * Solves limbs and aiming directly, without iteration, by changing world rotations. SolveTwoBone
 * finds where the middle joint must sit, turns the upper bone to put it there, then turns the
 * lower bone toward the goal. TurnToward and ClampDirection handle a single bone and a limit on
 * its direction.
 */
#include "engine/anim/IKSolver.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace isles {

void IKSolver::SolveTwoBone(Transform& upper, Transform& lower, Transform& end, Vector3 goal, float positionWeight,
                            Quaternion rotation, float rotationWeight, Vector3 pole) {
    if (positionWeight > 0) {
        Vector3 a = upper.position(), b = lower.position(), c = end.position();
        float l1 = (b - a).magnitude(), l2 = (c - b).magnitude();
        // A bone without length has no direction to turn, so the whole call ends here, before the
        // end rotation too.
        if (l1 < 1e-5f || l2 < 1e-5f) return;
        Vector3 target = Vector3::Lerp(c, goal, positionWeight);
        Vector3 toTarget = target - a;
        float d = toTarget.magnitude();
        // A target on top of the upper joint gives no direction, so the limb's current one is
        // kept.
        Vector3 u = d > 1e-5f ? toTarget / d : (c - a).normalized();
        // Keeps the three lengths a valid triangle, just short of fully straight or folded. Bones
        // of 0.3 and 0.25 allow 0.0501 to 0.5499.
        d = Mathf::Clamp(d, std::fabs(l1 - l2) + 1e-4f, l1 + l2 - 1e-4f);

        // The joint sits on the circle of points l1 from a and l2 from the reach point; pick
        // the one on the pole's side.
        Vector3 bend = Vector3::ProjectOnPlane(pole - a, u).normalized();
        // The 0.5 test tells a unit vector from a zero one. If the pole lies along the reach line,
        // the current bend is kept; for a straight limb, any perpendicular serves, with forward as
        // backup when the reach runs along right.
        if (bend.sqrMagnitude() < 0.5f) bend = Vector3::ProjectOnPlane(b - a, u).normalized();
        if (bend.sqrMagnitude() < 0.5f) {
            bend = Vector3::Cross(u, Vector3::right()).normalized();
            if (bend.sqrMagnitude() < 0.5f) bend = Vector3::Cross(u, Vector3::forward()).normalized();
        }
        // Law of cosines for the angle at the upper joint. Bones of 0.3 and a reach of 0.3 give
        // 0.5, or 60 degrees, so the joint lies 0.15 along the reach and about 0.26 to the side.
        float cosA = Mathf::Clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.f, 1.f);
        float sinA = std::sqrt(std::max(0.f, 1 - cosA * cosA));
        Vector3 joint = a + u * (l1 * cosA) + bend * (l1 * sinA);

        upper.SetRotation((Quaternion::FromToRotation(b - a, joint - a) * upper.rotation()).normalized());
        // Read again because turning the upper bone has moved both of these.
        Vector3 nb = lower.position(), nc = end.position();
        Vector3 reach = a + u * d;
        lower.SetRotation((Quaternion::FromToRotation(nc - nb, reach - nb) * lower.rotation()).normalized());
    }
    if (rotationWeight > 0) end.SetRotation(Quaternion::Slerp(end.rotation(), rotation, rotationWeight));
}

void IKSolver::TurnToward(Transform& bone, Vector3 forwardAxis, Vector3 direction, float weight) {
    if (weight <= 0 || direction.sqrMagnitude() < 1e-10f) return;
    Vector3 facing = bone.rotation() * forwardAxis;
    Quaternion turn = Quaternion::FromToRotation(facing, direction);
    // The turn is in world axes, so it multiplies on the left.
    bone.SetRotation((Quaternion::Slerp(Quaternion::identity(), turn, weight) * bone.rotation()).normalized());
}

Vector3 IKSolver::ClampDirection(Vector3 direction, Vector3 reference, float maxDegrees) {
    Vector3 d = direction.normalized(), r = reference.normalized();
    float angle = Vector3::Angle(r, d);
    if (angle <= maxDegrees || angle < 1e-4f) return d;
    if (maxDegrees <= 0) return r;
    Quaternion full = Quaternion::FromToRotation(r, d);
    // Takes the fraction of the full turn that fits: 90 degrees with a limit of 60 gives two
    // thirds. The earlier returns ensure the angle is not zero here.
    return Quaternion::Slerp(Quaternion::identity(), full, maxDegrees / angle) * r;
}

}  // namespace isles
