// The animation step allocates nothing once running: state changes, events, layers and IK.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "AnimTestRig.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/scene/Behaviour.h"
#include "support/TestWorld.h"

namespace {
// Counts for the whole program, so only the difference between two readings means anything. It is
// atomic because operator new may run on any thread.
std::atomic<long> allocations{0};
}  // namespace

// Replaces the global operator for the whole test binary; the default array form forwards here
// too, while direct malloc calls go uncounted. A request for 0 bytes asks for 1, because malloc(0)
// may return null and would then be taken for a failure.
void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Has to release with free, since the memory came from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace isles::testing {
namespace {
using Mode = AnimatorConditionMode;
using PT = AnimatorControllerParameterType;

struct Busy : Behaviour {
    Animator* anim = nullptr;
    int cancels = 0;
    // The handler reads anim only when the message arrives, so the test can assign the pointer
    // after adding the component. Clearing Jump lets the jump state's IfNot transition lead back
    // to Move.
    void Awake() override {
        OnMessage("CancelJump", [this] {
            ++cancels;
            anim->SetBool("Jump", false);
        });
    }
    void OnAnimatorIK(int) override {
        anim->SetLookAtPosition({1, 1.6f, 3});
        anim->SetLookAtWeight(1, 0.3f);
        anim->SetIKPosition(AvatarIKGoal::RightHand, {0.3f, 1.2f, 0.4f});
        anim->SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
    }
};

TEST(AnimationAllocation, SteadyFramesAllocateNothing) {
    TestWorld world(1.f / 30);
    auto* system = world.engine().AddSystem(std::make_unique<AnimationSystem>());
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Speed", PT::Float);
    c->AddParameter("Jump", PT::Bool);
    auto& base = c->AddLayer("Base");
    // Without this flag OnAnimatorIK would not run for the layer, and the IK work would be missing
    // from the measurement.
    base.iKPass = true;
    BlendTree move("Speed");
    move.AddChild(ClipLibrary::Idle(), 0).AddChild(ClipLibrary::Walk(), 1).AddChild(ClipLibrary::Run(), 2);
    auto& moving = base.stateMachine.AddState("Move", std::move(move));
    auto& jump = base.stateMachine.AddState("Jump", ClipLibrary::Jump()->WithEvent(0.8f, "CancelJump"));
    moving.AddTransition(jump).AddCondition(Mode::If, 0, "Jump");
    jump.AddTransition(moving).AddCondition(Mode::IfNot, 0, "Jump");
    auto& aim = c->AddLayer("Aim");
    aim.avatarMask = AvatarMask::UpperBody();
    aim.defaultWeight = 0.5f;
    aim.stateMachine.AddState("Aim", ClipLibrary::AimRifle());

    GameObject* g = BuildHumanoid(world.scene());
    auto* busy = g->AddComponent<Busy>();
    busy->anim = g->AddComponent<Animator>(c);
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // The index restarts in each call: 80 frames set Jump at 0 and 40, and 200 frames set
            // it at 0, 40, 80, 120 and 160. That makes 7 jumps in all, of which at least 6 must
            // have been cancelled by the end.
            if (i % 40 == 0) busy->anim->SetBool("Jump", true);
            // Ramps from 0 to 59 / 30, about 1.97, so the blend passes Idle, Walk and Run every 60
            // frames.
            busy->anim->SetFloat("Speed", (i % 60) / 30.f);
            // Steps the system directly, so nothing else in the frame loop adds to the count.
            system->Animate(1.f / 30);
        }
    };
    run(80);  // warm up: every path once
    long before = allocations.load();
    run(200);
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_GE(busy->cancels, 6) << "the frames did jump and fire events";
}

}  // namespace
}  // namespace isles::testing
