/*
 * Keeps the list of animators and advances them once per Animate, each by the time step its update
 * mode asks for. FixedStep only collects physics time, which the next Animate spends. Handlers run
 * by Advance may register or unregister animators, so the list may grow or gain empty slots during
 * the walk but shrinks only after it.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/scene/Engine.h"

namespace isles {

AnimationSystem* AnimationSystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<AnimationSystem>() : nullptr;
}

void AnimationSystem::Register(Animator* animator) {
    if (!animator) return;
    for (const Ref<Animator>& a : animators_)
        if (a.get() == animator) return;
    animators_.emplace_back(animator);
}

void AnimationSystem::Unregister(Animator* animator) {
    for (Ref<Animator>& a : animators_)
        if (a.get() == animator) a = nullptr;  // compacted after the walk, keeping the order
    // Erasing during the walk would shift later entries down: with index 2 removed while the loop
    // stands there, the old entry 3 would be skipped.
    if (!walking_) std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

// Empty slots can remain while a walk runs, so only live entries are counted.
int AnimationSystem::animatorCount() const {
    return static_cast<int>(std::count_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& a) { return bool(a); }));
}

void AnimationSystem::FixedStep(float dt) { physicsTime_ += dt; }

void AnimationSystem::Animate(float dt) {
    // Animators made before the system was added never registered: take them in once.
    if (!adopted_) {
        adopted_ = true;
        // Register ignores animators already in the list, so this cannot add one twice.
        for (Animator* a : Engine::Current().scene().FindObjectsOfType<Animator>())
            if (a->isActiveAndEnabled()) Register(a);
    }
    float physicsDt = physicsTime_;
    // Three fixed steps of 0.02 s reach AnimatePhysics animators as one step of 0.06 s. The sum is
    // cleared even if none of them used it, so a culled animator does not catch up later.
    physicsTime_ = 0;
    Transform* centre = cullingCenter.get();
    Vector3 centrePos = centre ? centre->position() : Vector3{};
    float maxSqr = cullingDistance * cullingDistance;

    walking_ = true;
    // By index: an event handler may enable more animators.
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i].get();
        if (!a || !a->isActiveAndEnabled()) continue;
        // Culling needs a centre and compares squared distances, which saves the root: a
        // cullingDistance of 50 is tested as 2500. A culled animator is not advanced at all, so
        // its playback stands still.
        if (centre && a->cullingMode == AnimatorCullingMode::CullCompletely &&
            (a->transform().position() - centrePos).sqrMagnitude() > maxSqr)
            continue;
        float step = a->updateMode == AnimatorUpdateMode::AnimatePhysics ? physicsDt
                     : a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                           : dt;
        a->Advance(step);
    }
    walking_ = false;
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace isles
