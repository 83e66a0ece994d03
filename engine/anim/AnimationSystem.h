#pragma once
/// Advances every enabled animator once per frame in the animation step (after LateUpdate):
/// state machines, events, poses, the IK pass. Animators register as they become active and
/// enabled; inactive objects and disabled animators cost nothing. Animators that cull are
/// skipped while farther than cullingDistance from the culling centre (usually the camera).
#include <vector>

#include "engine/scene/EngineSystem.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace isles {

class Animator;

class AnimationSystem : public EngineSystem {
public:
    /// The current engine's animation system, or null.
    static AnimationSystem* Current();

    /// Distance beyond which CullCompletely animators stop (metres).
    float cullingDistance = 150;
    /// The point culling measures from; none = nothing is culled.
    Ref<Transform> cullingCenter;

    /// Called by animators as they become active and enabled, and when they stop being so.
    void Register(Animator* animator);
    /// Drops an animator (order of the others kept).
    void Unregister(Animator* animator);
    /// Animators currently registered.
    int animatorCount() const;

    /// Collects the fixed-step time for animators that follow physics.
    void FixedStep(float dt) override;
    /// Advances the animators.
    void Animate(float dt) override;

private:
    std::vector<Ref<Animator>> animators_;
    float physicsTime_ = 0;
    bool adopted_ = false;
    bool walking_ = false;
};

}  // namespace isles
