#pragma once
/// Where the mixer's output goes: a sound device pulling buffers on its own thread, or nothing
/// (the null output, mixed on demand by the caller).
#include <mutex>
#include <string>

namespace isles {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    /// Keeps the mixer from running until Unlock; held only for brief main-thread edits.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    /// Name of the driver in use ("pulseaudio", "dummy", "null").
    virtual const std::string& driver() const = 0;
};

/// No device: mixing happens only when the audio system is asked to, on the asking thread.
class NullAudioOutput final : public AudioOutput {
public:
    void Lock() override { mutex_.lock(); }
    void Unlock() override { mutex_.unlock(); }
    const std::string& driver() const override { return name_; }

private:
    std::mutex mutex_;
    std::string name_ = "null";
};

}  // namespace isles
