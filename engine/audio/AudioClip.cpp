/*
 * Validates and tidies sample data before it becomes an immutable clip. Create is the only way in,
 * so the constructor can rely on a channel count of 1 or 2.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

#include "engine/core/Debug.h"

namespace isles {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples) {
    if ((channels != 1 && channels != 2) || frequency <= 0) {
        Debug::LogErrorf("audio: clip '{}' has {} channels at {} Hz; only mono or stereo at a positive rate play", name,
                         channels, frequency);
        return nullptr;
    }
    // Needs the channel check above, since zero channels would divide by zero. Seven stereo
    // samples become six.
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
    for (float& s : samples)
        if (!std::isfinite(s)) s = 0;
    // The constructor is private, so make_shared could not call it.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(samples)));
}

// Members initialise in declaration order, so frames_ must stay declared before samples_;
// otherwise it would count a vector already moved from.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      frames_(static_cast<int>(samples.size() / static_cast<size_t>(channels))),
      samples_(std::move(samples)) {}

}  // namespace isles
