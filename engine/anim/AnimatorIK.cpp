// Animator: bone binding, IK goals, the IK pass and the solve.
#include "engine/anim/Animator.h"
#include "engine/anim/IKSolver.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace isles {
namespace {
using B = HumanBodyBones;

// One limb as three bones from root to tip, plus what SolveLimbs needs to choose a default bend.
// The sign in side is used only for arms, where it pushes the elbow outward; legs carry it but
// never read it.
struct Chain {
    B upper, lower, end;
    bool leg;
    float side;  // -1 left, +1 right
};
// Indexed by AvatarIKGoal (and AvatarIKHint).
constexpr Chain kChains[4] = {
    {B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot, true, -1},
    {B::RightUpperLeg, B::RightLowerLeg, B::RightFoot, true, 1},
    {B::LeftUpperArm, B::LeftLowerArm, B::LeftHand, false, -1},
    {B::RightUpperArm, B::RightLowerArm, B::RightHand, false, 1},
};

// Turns a goal or hint number into an index for goals_, or -1 when an enum was cast from a number
// outside 0..3. With -1 the setters do nothing and the getters return a default value, so goals_
// is never indexed out of range.
int Slot(int i) { return (i >= 0 && i < 4) ? i : -1; }
}  // namespace

// Binds on first use and does nothing once the rig reports itself bound, so a later change in the
// hierarchy needs Rebind.
void Animator::EnsureBound() {
    if (!rig_.bound()) rig_.Bind(transform(), explicitBones_);
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) {
    EnsureBound();
    return rig_.bone(bone);
}

// An out-of-range bone is ignored. Otherwise the choice is kept in explicitBones_, which every
// later bind passes on again, and the rig is rebound at once so that the next lookup already uses
// it.
void Animator::SetBoneTransform(HumanBodyBones bone, Transform* t) {
    int i = BoneIndex(bone);
    if (i < 0 || i >= kHumanBoneCount) return;
    explicitBones_[i] = t;
    rig_.Bind(transform(), explicitBones_);
}

void Animator::Rebind() { rig_.Bind(transform(), explicitBones_); }

bool Animator::isHuman() {
    EnsureBound();
    return rig_.hasBones();
}

void Animator::SetIKPosition(AvatarIKGoal goal, Vector3 position) {
    if (int i = Slot(static_cast<int>(goal)); i >= 0) goals_[i].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, Quaternion rotation) {
    if (int i = Slot(static_cast<int>(goal)); i >= 0) goals_[i].rotation = rotation.normalized();
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    if (int i = Slot(static_cast<int>(goal)); i >= 0) goals_[i].positionWeight = Mathf::Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    if (int i = Slot(static_cast<int>(goal)); i >= 0) goals_[i].rotationWeight = Mathf::Clamp01(weight);
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    int i = Slot(static_cast<int>(goal));
    return i >= 0 ? goals_[i].position : Vector3{};
}
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
    int i = Slot(static_cast<int>(goal));
    return i >= 0 ? goals_[i].rotation : Quaternion{};
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    int i = Slot(static_cast<int>(goal));
    return i >= 0 ? goals_[i].positionWeight : 0.f;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    int i = Slot(static_cast<int>(goal));
    return i >= 0 ? goals_[i].rotationWeight : 0.f;
}
void Animator::SetIKHintPosition(AvatarIKHint hint, Vector3 position) {
    // Hints share the goal's slot, which works because both enums number the limbs alike:
    // LeftElbow and LeftHand are both 2.
    if (int i = Slot(static_cast<int>(hint)); i >= 0) goals_[i].hint = position;
}
void Animator::SetIKHintPositionWeight(AvatarIKHint hint, float weight) {
    if (int i = Slot(static_cast<int>(hint)); i >= 0) goals_[i].hintWeight = Mathf::Clamp01(weight);
}

void Animator::SetLookAtPosition(Vector3 position) { lookAtPosition_ = position; }

// The eyes weight is accepted but has no effect. The other weights are clamped to 0..1, which
// SolveLookAt relies on when it turns the clamp into an angle.
void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float /*eyesWeight*/, float clampWeight) {
    lookAtWeight_ = Mathf::Clamp01(weight);
    lookAtBody_ = Mathf::Clamp01(bodyWeight);
    lookAtHead_ = Mathf::Clamp01(headWeight);
    lookAtClamp_ = Mathf::Clamp01(clampWeight);
}

// Runs the handlers of every IK layer first, so goals they set are used by the solve in this same
// call. The solve then happens once, however many layers ask for it. Look-at comes before the
// limbs because turning the spine or chest carries along arms parented below them; in the other
// order, hands already placed would be pulled off their goals.
void Animator::RunIK() {
    if (!rig_.hasBones()) return;
    bool any = false;
    for (int li = 0; li < layerCount(); ++li) {
        if (!controller_->layer(li).iKPass) continue;
        any = true;
        // By index: a handler may add components.
        const auto& components = gameObject().components();
        for (size_t i = 0; i < components.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(components[i].get()); b && b->isActiveAndEnabled()) b->OnAnimatorIK(li);
    }
    if (!any) return;
    SolveLookAt();
    SolveLimbs();
}

void Animator::SolveLookAt() {
    if (lookAtWeight_ <= 0) return;
    // Spine and chest share the body weight, neck and head the head weight; the last bone of
    // each pair takes the full share so a weight of 1 faces the target exactly.
    const struct {
        B bone;
        float share;
    } chain[] = {{B::Spine, lookAtBody_ * 0.5f}, {B::Chest, lookAtBody_}, {B::Neck, lookAtHead_ * 0.5f}, {B::Head, lookAtHead_}};
    Vector3 forward = transform().forward();
    // A clamp of 0 allows 180 degrees, 0.5 allows 90, and 1 allows none, which keeps the look
    // direction at the animator's forward.
    float maxDegrees = 180.f * (1 - lookAtClamp_);
    for (const auto& link : chain) {
        Transform* t = rig_.bone(link.bone);
        if (!t || link.share <= 0) continue;
        // The bone's position is read inside the loop because turning the spine or chest may just
        // have moved the bones after it.
        Vector3 dir = IKSolver::ClampDirection(lookAtPosition_ - t->position(), forward, maxDegrees);
        // With a weight of 1 and a body weight of 0.6, the spine turns with 0.3 and the chest with
        // 0.6.
        IKSolver::TurnToward(*t, rig_.restForward(link.bone), dir, lookAtWeight_ * link.share);
    }
}

void Animator::SolveLimbs() {
    Transform& root = transform();
    for (int g = 0; g < 4; ++g) {
        const Goal& goal = goals_[g];
        // A limb with neither weight set keeps its animated pose.
        if (goal.positionWeight <= 0 && goal.rotationWeight <= 0) continue;
        const Chain& c = kChains[g];
        Transform* upper = rig_.bone(c.upper);
        Transform* lower = rig_.bone(c.lower);
        Transform* end = rig_.bone(c.end);
        if (!upper || !lower || !end) continue;
        // Knees bend forward; elbows down, back and a little out.
        Vector3 bend = c.leg ? root.forward() : (root.up() * -1.f - root.forward() + root.right() * (0.5f * c.side));
        // The pole is the point the middle joint bends toward. At hint weight 0 it lies off the
        // upper bone in the default bend direction, at 1 it is the hint itself, and at 0.5 it is
        // halfway between them.
        Vector3 pole = Vector3::Lerp(upper->position() + bend, goal.hint, goal.hintWeight);
        IKSolver::SolveTwoBone(*upper, *lower, *end, goal.position, goal.positionWeight, goal.rotation,
                               goal.rotationWeight, pole);
    }
}

}  // namespace isles
