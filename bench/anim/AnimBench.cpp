// 100 humanoids per frame: locomotion blend tree, an upper-body aim layer, a cross-fading
// jump with an event, and (optionally) an IK pass with a hand goal and look-at.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Engine.h"

namespace isles {
namespace {
using B = HumanBodyBones;
using PT = AnimatorControllerParameterType;

// Builds the one controller all characters share. The Base layer switches between Move and Jump on
// the Jump parameter, and the Aim layer plays over it on the upper body.
std::shared_ptr<AnimatorController> Controller(bool ik) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Speed", PT::Float);
    c->AddParameter("Jump", PT::Bool);
    auto& base = c->AddLayer("Base");
    base.iKPass = ik;
    BlendTree move("Speed");
    // The numbers are the Speed values at which a clip plays alone: at 0.25 the pose is halfway
    // between Idle and Walk.
    move.AddChild(ClipLibrary::Idle(), 0).AddChild(ClipLibrary::Walk(), 0.5f).AddChild(ClipLibrary::Run(), 1);
    auto& moving = base.stateMachine.AddState("Move", std::move(move));
    // The event sends the message that Driver answers by clearing Jump. Nothing else clears it, so
    // without the event a character would stay in the Jump state.
    auto& jump = base.stateMachine.AddState("Jump", ClipLibrary::Jump()->WithEvent(0.9f, "CancelJump"));
    moving.AddTransition(jump).AddCondition(AnimatorConditionMode::If, 0, "Jump");
    jump.AddTransition(moving).AddCondition(AnimatorConditionMode::IfNot, 0, "Jump");
    auto& aim = c->AddLayer("Aim");
    aim.avatarMask = AvatarMask::UpperBody();
    aim.defaultWeight = 1;
    aim.stateMachine.AddState("Aim", ClipLibrary::AimPistol());
    return c;
}

struct Driver : Behaviour {
    Animator* anim = nullptr;
    float phase = 0;
    void Awake() override {
        // Reads anim when the message arrives and not here, since Animate100 sets the pointer
        // after adding the component.
        OnMessage("CancelJump", [this] { anim->SetBool("Jump", false); });
    }
    // Both targets are fixed offsets from the character's position, so the work is alike for each
    // character wherever it stands in the grid.
    void OnAnimatorIK(int) override {
        anim->SetLookAtPosition(transform().position() + Vector3{1, 1.6f, 3});
        anim->SetLookAtWeight(1);
        anim->SetIKPosition(AvatarIKGoal::LeftHand, transform().position() + Vector3{0, 1.3f, 0.4f});
        anim->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1);
    }
};

// Places characters in rows of ten, two units apart: index 37 stands at x = 14, z = 6. The
// skeleton below is built from the hips outwards.
GameObject* Humanoid(Scene& s, int index) {
    GameObject* root = s.Create("Character" + std::to_string(index));
    root->transform().SetPosition({float(index % 10) * 2, 0, float(index / 10) * 2});
    // Adds the offset to the parent's current position, so a parent must be placed before its
    // children. Returning the transform lets calls nest: the hips at height 1 put the lower legs
    // at 0.55 and the feet at 0.1.
    auto bone = [&](Transform* parent, B b, Vector3 offset) {
        GameObject* g = s.Create(std::string(HumanBoneName(b)), parent);
        g->transform().SetPosition(parent->position() + offset);
        return &g->transform();
    };
    Transform* hips = bone(&root->transform(), B::Hips, {0, 1, 0});
    // Side is -1 for left and 1 for right, and mirrors the x offsets.
    for (float side : {-1.f, 1.f}) {
        bool l = side < 0;
        Transform* u = bone(hips, l ? B::LeftUpperLeg : B::RightUpperLeg, {0.1f * side, 0, 0});
        bone(bone(u, l ? B::LeftLowerLeg : B::RightLowerLeg, {0, -0.45f, 0}), l ? B::LeftFoot : B::RightFoot, {0, -0.45f, 0});
    }
    Transform* chest = bone(bone(hips, B::Spine, {0, 0.1f, 0}), B::Chest, {0, 0.2f, 0});
    bone(bone(chest, B::Neck, {0, 0.2f, 0}), B::Head, {0, 0.1f, 0});
    for (float side : {-1.f, 1.f}) {
        bool l = side < 0;
        Transform* sh = bone(chest, l ? B::LeftShoulder : B::RightShoulder, {0.05f * side, 0.15f, 0});
        Transform* u = bone(sh, l ? B::LeftUpperArm : B::RightUpperArm, {0.15f * side, 0, 0});
        bone(bone(u, l ? B::LeftLowerArm : B::RightLowerArm, {0, -0.3f, 0}), l ? B::LeftHand : B::RightHand, {0, -0.3f, 0});
    }
    return root;
}

// Building the scene happens before the timed loop, so the result covers the jump triggers and
// Animate, not the setup.
void Animate100(benchmark::State& state, bool ik) {
    Engine engine;
    auto* system = engine.AddSystem(std::make_unique<AnimationSystem>());
    auto controller = Controller(ik);
    std::vector<Animator*> animators;
    for (int i = 0; i < 100; ++i) {
        GameObject* g = Humanoid(engine.scene(), i);
        auto* d = g->AddComponent<Driver>();
        d->anim = g->AddComponent<Animator>(controller);
        // Spreads speeds over seven steps from 0 to 1, so the characters sit at different points
        // of the blend tree.
        d->anim->SetFloat("Speed", (i % 7) / 6.f);
        animators.push_back(d->anim);
    }
    long long frame = 0;
    for (auto _ : state) {
        // Every 90 frames, 1.5 seconds of animation time, each third character starts a jump:
        // indices 0, 3, up to 99, which is 34 of them. This keeps cross-fades and events in the
        // measured mix.
        if (++frame % 90 == 0)
            for (size_t i = 0; i < animators.size(); i += 3) animators[i]->SetBool("Jump", true);
        system->Animate(1.f / 60);
    }
    state.counters["characters"] = 100;
}

void BM_Animate100(benchmark::State& state) { Animate100(state, false); }
void BM_Animate100WithIK(benchmark::State& state) { Animate100(state, true); }
// One iteration is one frame for all 100 characters, so divide the time by 100 for the cost of
// one.
BENCHMARK(BM_Animate100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Animate100WithIK)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace isles

BENCHMARK_MAIN();
