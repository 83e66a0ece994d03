#pragma once
/// The software mixer: voices resampled by pitch, low-pass filtered, panned and summed into
/// interleaved stereo floats. Render runs on the audio thread; the main thread reaches it only
/// through the lock-free snapshot hand-off and the per-slot progress atomics, except for
/// ForgetClip, which the caller runs with the output locked.
#include <array>
#include <atomic>
#include <cstdint>

#include "engine/audio/Biquad.h"
#include "engine/audio/MixSnapshot.h"
#include "engine/audio/TripleBuffer.h"

namespace isles {

class AudioMixer {
public:
    explicit AudioMixer(int sampleRate = 48000) : sampleRate_(sampleRate) {}

    /// Sets the output rate; only before the output starts calling Render.
    void SetSampleRate(int rate) { sampleRate_ = rate; }
    int sampleRate() const { return sampleRate_; }

    /// Main thread: the snapshot to fill before Publish.
    MixSnapshot& snapshot() { return snapshots_.back(); }
    /// Main thread: hands the filled snapshot to the audio thread.
    void Publish() { snapshots_.Publish(); }

    /// Audio thread: writes `frames` interleaved stereo frames (2 floats each) to out.
    void Render(float* out, int frames);

    /// Main thread: the position in seconds of the play `serial` in `slot`, once the mixer runs it.
    bool Progress(int slot, uint32_t serial, float& seconds) const;
    /// Main thread: true once the play `serial` in `slot` reached the end of its clip.
    bool Ended(int slot, uint32_t serial) const;
    /// With the output locked: drops every voice that reads the clip, so it may be freed.
    void ForgetClip(const AudioClip* clip);

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        uint32_t serial = 0;
        double position = 0;  // in clip frames
        double step = 1;
        float gainLeft = 0, gainRight = 0, targetLeft = 0, targetRight = 0;
        float filterMix = 0, targetMix = 0;
        float cutoff = 0, resonance = 0;
        BiquadCoeffs coeffs;
        BiquadState filter[2];
        bool loop = false, paused = false, active = false, fading = false, seen = false;
    };

    void Apply(const MixSnapshot& snapshot);
    void Start(int slot, const VoiceParams& p);
    void RenderVoice(int slot, Voice& v, float* out, int frames);
    void Report(int slot, const Voice& v);

    int sampleRate_;
    TripleBuffer<MixSnapshot> snapshots_;
    std::array<Voice, kMaxVoices> voices_{};
    float master_ = 1, masterTarget_ = 1;
    bool paused_ = false;
    // serial << 32 | float bits of the position in seconds.
    std::array<std::atomic<uint64_t>, kMaxVoices> progress_{};
    std::array<std::atomic<uint32_t>, kMaxVoices> ended_{};
};

}  // namespace isles
