#pragma once
/// The audio service: at the end of each frame it reads every playing AudioSource (position,
/// volume, pitch, filter) against the AudioListener on the main thread and hands the mixer a
/// snapshot through a lock-free triple buffer; the mixer runs on SDL's audio thread (or on
/// demand with the null backend) and reports positions back through atomics. The output is
/// locked only to free clips nothing plays any more, about once a second.
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/scene/EngineSystem.h"

namespace isles {

class AudioClip;
class AudioListener;
class AudioSource;
struct SourceVoice;

/// Which output the system drives.
enum class AudioBackend { Device, Null };

class AudioSystem : public EngineSystem {
public:
    struct Options {
        /// Device: SDL2 (dummy driver when no device opens). Null: no device, for tests and headless runs.
        AudioBackend backend = AudioBackend::Device;
        int sampleRate = 48000;
        int bufferFrames = 512;
        /// Null backend only: mix (and discard) as much audio as each frame's unscaled time, so
        /// clips end and isPlaying turns false as they would with a device.
        bool nullFollowsFrameTime = false;
    };

    /// Opens the backend; sources and listeners already switched on are picked up.
    explicit AudioSystem(Options options);
    /// The SDL device with default settings.
    AudioSystem() : AudioSystem(Options{}) {}
    ~AudioSystem() override;

    /// The system of the running engine, or null.
    static AudioSystem* Current();

    /// Reads the mixer's progress back into the sources, then publishes this frame's voices.
    void EndFrame() override;

    /// The backend running (a device that failed to open falls back to Null, logged).
    AudioBackend backend() const { return backend_; }
    /// Driver in use: SDL's name ("pulseaudio", "dummy") or "null".
    const std::string& driver() const { return output_->driver(); }
    /// Output rate in Hz.
    int sampleRate() const { return mixer_.sampleRate(); }
    /// Voices handed to the mixer at the last publish.
    int voiceCount() const { return lastVoiceCount_; }

    /// Null backend: publishes the current state, mixes `frames` interleaved stereo frames into
    /// out (2 × frames floats) and reads the progress back; returns frames mixed (0 with a device).
    int MixForTest(float* out, int frames);

    /// Called by the components as they switch on and off.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Register(AudioListener& listener);
    void Unregister(AudioListener& listener);
    /// Returns a mixer slot to the pool.
    void FreeSlot(int slot);

private:
    struct ClipUse {
        std::shared_ptr<AudioClip> clip;
        uint64_t lastPublish = 0;
    };

    void Sync();
    void ReadProgress();
    void Publish();
    bool AddVoice(MixSnapshot& snap, SourceVoice& voice, const VoiceParams& shared);
    int TakeSlot();
    void ReleaseUnusedClips();
    void AdvanceNullClock(float seconds);

    Options options_;
    AudioBackend backend_;
    AudioMixer mixer_;
    std::unique_ptr<AudioOutput> output_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    // Free mixer slots, oldest freed first, so a slot just stopped is not restarted at once.
    std::deque<int> freeSlots_;
    std::array<bool, kMaxVoices> slotTaken_{};
    std::unordered_map<const AudioClip*, ClipUse> clips_;
    uint64_t publishCount_ = 0;
    int lastVoiceCount_ = 0;
    bool warnedFull_ = false;
    bool warnedNoListener_ = false;
    double nullClockFrames_ = 0;
    std::vector<float> scratch_;
};

}  // namespace isles
