#pragma once
/// Immutable sound data: interleaved float samples, mono or stereo, at a sample rate. Shared
/// between the game and the mixer thread, so it never changes after creation.
#include <memory>
#include <string>
#include <vector>

namespace isles {

class AudioClip {
public:
    /// A clip from interleaved samples; null (logged) for a channel count other than 1 or 2 or a
    /// rate that is not positive. A trailing partial frame is dropped, non-finite samples become 0.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency, std::vector<float> samples);

    /// Name for logs and field dumps.
    const std::string& name() const { return name_; }
    /// 1 (mono) or 2 (stereo, left first).
    int channels() const { return channels_; }
    /// Sample rate in Hz.
    int frequency() const { return frequency_; }
    /// Length in frames (samples per channel).
    int samples() const { return frames_; }
    /// Length in seconds.
    float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
    /// The interleaved samples, channels() per frame.
    const float* data() const { return samples_.data(); }

private:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

    std::string name_;
    int channels_;
    int frequency_;
    int frames_;
    std::vector<float> samples_;
};

}  // namespace isles
