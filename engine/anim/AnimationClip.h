#pragma once
/// A procedural clip: a pose as a function of normalized time, its length, loop flag and the
/// named events it sends to its animator's object as playback passes them.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/HumanPose.h"

namespace isles {

/// A message sent to the animator's object when playback passes a normalized time of the clip.
struct AnimationEvent {
    float time = 0;  // normalized, 0..1
    std::string functionName;
};

class AnimationClip {
public:
    /// Writes the pose at normalized time t (0..1) into out, which starts at the rest pose.
    using Sampler = std::function<void(float t, HumanPose& out)>;

    /// An empty clip (rest pose, 1 s).
    AnimationClip() = default;
    /// A clip of `length` seconds whose poses come from sampler.
    AnimationClip(std::string name, float length, bool loop, Sampler sampler);

    /// Name, as controllers find the clip.
    const std::string& name() const { return name_; }
    /// Seconds for one pass at speed 1 (never below a millisecond).
    float length() const { return length_; }
    /// Whether playback wraps around.
    bool isLooping() const { return loop_; }

    /// The pose at a normalized time; looping clips wrap it, others hold their ends.
    void Sample(float normalizedTime, HumanPose& out) const;

    /// Adds an event at a normalized time (clamped to 0..1); events stay sorted by time.
    AnimationClip& AddEvent(float normalizedTime, std::string functionName);
    /// A copy of this clip with one more event (clips are shared, so events go on a copy).
    AnimationClip WithEvent(float normalizedTime, std::string functionName) const;
    /// Events sorted by time.
    const std::vector<AnimationEvent>& events() const { return events_; }

    /// Calls fn(event) for each event passed when playback moves from normalized time `from`
    /// (inclusive) to `to` (exclusive): every loop of a looping clip, the first pass otherwise.
    template <typename Fn>
    void ForEachEventBetween(float from, float to, Fn&& fn) const;

private:
    std::string name_;
    float length_ = 1;
    bool loop_ = false;
    Sampler sampler_;
    std::vector<AnimationEvent> events_;
};

template <typename Fn>
void AnimationClip::ForEachEventBetween(float from, float to, Fn&& fn) const {
    if (events_.empty() || !(to > from)) return;
    if (!loop_) {
        for (const AnimationEvent& e : events_)
            if (e.time >= from && e.time < to) fn(e);
        return;
    }
    // Passes are whole loops; a long frame may cross several.
    long long first = static_cast<long long>(std::floor(from)), last = static_cast<long long>(std::floor(to));
    for (long long pass = first; pass <= last && pass - first < 8; ++pass)
        for (const AnimationEvent& e : events_) {
            float at = static_cast<float>(pass) + e.time;
            if (at >= from && at < to) fn(e);
        }
}

}  // namespace isles
