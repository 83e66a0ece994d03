#pragma once
/// An SDL2 audio device whose callback runs the mixer on SDL's audio thread. When no real
/// device opens it retries with SDL's dummy driver, which consumes audio in real time.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace isles {

class AudioMixer;

class SdlAudioOutput final : public AudioOutput {
public:
    /// Opens a stereo float device near `sampleRate` with `bufferFrames` per callback and sets
    /// the mixer to the rate obtained; null (logged) when neither a device nor the dummy driver opens.
    static std::unique_ptr<SdlAudioOutput> Open(AudioMixer& mixer, int sampleRate, int bufferFrames);
    ~SdlAudioOutput() override;

    void Lock() override;
    void Unlock() override;
    const std::string& driver() const override { return driver_; }

private:
    explicit SdlAudioOutput(AudioMixer& mixer) : mixer_(mixer) {}
    bool TryOpen(int sampleRate, int bufferFrames);
    static void Callback(void* user, uint8_t* stream, int bytes);

    AudioMixer& mixer_;
    uint32_t device_ = 0;
    std::string driver_;
};

}  // namespace isles
