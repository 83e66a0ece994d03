/*
 * Builds two animation graphs in code and hands out one shared, constant instance of each. Both
 * take their parameters from AddParameters and their upper layers from AddWeaponLayers, so code
 * that sets a parameter or plays a weapon state by name works with either. The base layer must be
 * added before the weapon layers, because the layer constants in the class count on that order.
 * Only the on-foot graph has movement states and a way out of getting up.
 */
#include "characters/CharacterAnimator.h"

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipLibrary.h"

namespace isles {
namespace {

using P = AnimatorControllerParameterType;
using M = AnimatorConditionMode;

// Both graphs declare the full list, including parameters that no transition here reads, such as
// Aim.
void AddParameters(AnimatorController& c) {
    for (const char* f : {"Speed", "BodySpeed", "XInput", "YInput", "IdleRotX"}) c.AddParameter(f, P::Float);
    for (const char* b : {"IsGrounded", "InWater", "WasRagdolled", "CancelLoop", "Aim", "Jump", "GetUpFront", "GetUpBack", "Seated"})
        c.AddParameter(b, P::Bool);
}

// "Speed" is body speed / 8: the player walks at 4 m/s (0.5) and runs at 12 m/s (1.5).
BlendTree Locomotion() {
    // The numbers are thresholds on Speed. At 8 m/s Speed is 1, halfway between Walk at 0.5 and
    // Run at 1.5, so the two clips mix equally.
    BlendTree tree("Speed");
    tree.AddChild(ClipLibrary::Idle(), 0);
    tree.AddChild(ClipLibrary::Walk(), 0.5f);
    tree.AddChild(ClipLibrary::Run(), 1.5f);
    return tree;
}

void AddWeaponLayers(AnimatorController& c) {
    AnimatorControllerLayer& pistol = c.AddLayer("Weapon1");
    // The mask limits the layer to the upper body, so the legs keep following the base layer while
    // a gun is held.
    pistol.avatarMask = AvatarMask::UpperBody();
    AnimatorState& aim = pistol.stateMachine.AddState("AimPistol", ClipLibrary::AimPistol());
    AnimatorState& shoot = pistol.stateMachine.AddState("Shoot", ClipLibrary::Shoot());
    // No transition leads into Shoot, so it has to be started from outside the graph. It plays to
    // its end and then fades back to the aiming pose.
    shoot.AddTransition(aim).WithExitTime(1).WithDuration(0.1f);
    AnimatorControllerLayer& rifle = c.AddLayer("Weapon2");
    rifle.avatarMask = AvatarMask::UpperBody();
    AnimatorState& rifleAim = rifle.stateMachine.AddState("AimRifle", ClipLibrary::AimRifle());
    AnimatorState& rifleShoot = rifle.stateMachine.AddState("Shoot", ClipLibrary::Shoot());
    rifleShoot.AddTransition(rifleAim).WithExitTime(1).WithDuration(0.1f);
}

std::shared_ptr<AnimatorController> BuildOnFoot() {
    auto c = std::make_shared<AnimatorController>();
    AnimatorControllerLayer& base = c->AddLayer("Base");
    base.iKPass = true;
    AddParameters(*c);
    AnimatorStateMachine& sm = base.stateMachine;
    AnimatorState& move = sm.AddState("Locomotion", Locomotion());
    // The event comes at 95% of the clip, but the state itself is left only when the Jump or
    // Seated parameter says so.
    AnimatorState& jump = sm.AddState("Jump", ClipLibrary::Jump()->WithEvent(0.95f, "CancelJump"));
    AnimatorState& fall = sm.AddState("Fall", ClipLibrary::Fall());
    AnimatorState& swim = sm.AddState("Swim", ClipLibrary::Swim());
    AnimatorState& seated = sm.AddState("Seated", ClipLibrary::Seated());
    AnimatorState& front = sm.AddState(CharacterAnimator::kGetUpFront, ClipLibrary::GetUpFront()->WithEvent(0.98f, "CancelGetUp"));
    AnimatorState& back = sm.AddState(CharacterAnimator::kGetUpBack, ClipLibrary::GetUpBack()->WithEvent(0.98f, "CancelGetUp"));

    // Sitting down can interrupt any state, whereas standing up always leads back to locomotion.
    sm.AddAnyStateTransition(seated).AddCondition(M::If, 0, "Seated").WithDuration(0.1f);
    seated.AddTransition(move).AddCondition(M::IfNot, 0, "Seated").WithDuration(0.2f);
    move.AddTransition(jump).AddCondition(M::If, 0, "Jump").WithDuration(0.1f);
    jump.AddTransition(move).AddCondition(M::IfNot, 0, "Jump").WithDuration(0.2f);
    move.AddTransition(swim).AddCondition(M::If, 0, "InWater");
    fall.AddTransition(swim).AddCondition(M::If, 0, "InWater");
    // When InWater clears, IsGrounded decides between this transition and the next, so exactly one
    // of them applies.
    swim.AddTransition(move).AddCondition(M::IfNot, 0, "InWater").AddCondition(M::If, 0, "IsGrounded");
    swim.AddTransition(fall).AddCondition(M::IfNot, 0, "InWater").AddCondition(M::IfNot, 0, "IsGrounded");
    move.AddTransition(fall).AddCondition(M::IfNot, 0, "IsGrounded").AddCondition(M::IfNot, 0, "InWater").WithDuration(0.3f);
    fall.AddTransition(move).AddCondition(M::If, 0, "IsGrounded").WithDuration(0.15f);
    // The model replays "GetUpFront" when the body gets up; lying on the back switches at once.
    front.AddTransition(back).AddCondition(M::If, 0, "GetUpBack").WithDuration(0);
    // Getting up has no condition to wait for: the whole clip plays, then locomotion fades in.
    front.AddTransition(move).WithExitTime(1).WithDuration(0.2f);
    back.AddTransition(move).WithExitTime(1).WithDuration(0.2f);
    AddWeaponLayers(*c);
    return c;
}

std::shared_ptr<AnimatorController> BuildBiker() {
    auto c = std::make_shared<AnimatorController>();
    AnimatorControllerLayer& base = c->AddLayer("Base");
    AddParameters(*c);
    base.stateMachine.AddState("Biker", ClipLibrary::Biker());
    // Unlike on foot, the get-up states here have no transition back to the riding pose.
    AnimatorState& front = base.stateMachine.AddState(CharacterAnimator::kGetUpFront, ClipLibrary::GetUpFront()->WithEvent(0.98f, "CancelGetUp"));
    AnimatorState& back = base.stateMachine.AddState(CharacterAnimator::kGetUpBack, ClipLibrary::GetUpBack()->WithEvent(0.98f, "CancelGetUp"));
    front.AddTransition(back).AddCondition(M::If, 0, "GetUpBack").WithDuration(0);
    AddWeaponLayers(*c);
    return c;
}

}  // namespace

std::shared_ptr<const AnimatorController> CharacterAnimator::OnFoot() {
    // A function-local static is built on the first call, once even with several threads, and
    // every later call returns the same graph.
    static const std::shared_ptr<const AnimatorController> c = BuildOnFoot();
    return c;
}

std::shared_ptr<const AnimatorController> CharacterAnimator::Biker() {
    static const std::shared_ptr<const AnimatorController> c = BuildBiker();
    return c;
}

}  // namespace isles
