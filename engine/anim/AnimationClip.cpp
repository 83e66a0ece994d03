/*
 * Turns a playback time into a pose through the clip's sampler and keeps the event list in time
 * order.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace isles {

// The floor of 0.001 s keeps the length above zero for code that divides by it.
AnimationClip::AnimationClip(std::string name, float length, bool loop, Sampler sampler)
    : name_(std::move(name)), length_(std::max(length, 0.001f)), loop_(loop), sampler_(sampler) {}

void AnimationClip::Sample(float normalizedTime, HumanPose& out) const {
    out.Reset();
    if (!sampler_) return;
    float t = normalizedTime;
    // Wraps 2.25 to 0.25 and -0.25 to 0.75; exactly 1 becomes 0.
    if (loop_)
        t -= std::floor(t);
    else
        t = Mathf::Clamp01(t);
    sampler_(t, out);
}

AnimationClip& AnimationClip::AddEvent(float normalizedTime, std::string functionName) {
    AnimationEvent e{Mathf::Clamp01(normalizedTime), std::move(functionName)};
    // upper_bound places a new event after those with the same time, so ties keep the order they
    // were added in.
    auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(at, std::move(e));
    return *this;
}

AnimationClip AnimationClip::WithEvent(float normalizedTime, std::string functionName) const {
    AnimationClip copy = *this;
    copy.AddEvent(normalizedTime, std::move(functionName));
    return copy;
}

}  // namespace isles
