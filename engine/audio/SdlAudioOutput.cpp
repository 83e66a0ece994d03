#include "engine/audio/SdlAudioOutput.h"

#include <SDL.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Debug.h"

namespace isles {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(AudioMixer& mixer, int sampleRate, int bufferFrames) {
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput(mixer));
    if (out->TryOpen(sampleRate, bufferFrames)) return out;
    Debug::LogWarningf("audio: no sound device ({}); falling back to the dummy driver", SDL_GetError());
    // Same effect as SDL_AUDIODRIVER=dummy, and it wins over a value set in the environment.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    bool opened = out->TryOpen(sampleRate, bufferFrames);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // read only while opening; a later device tries the real one again
    if (opened) return out;
    Debug::LogErrorf("audio: the dummy driver did not open either ({})", SDL_GetError());
    return nullptr;
}

bool SdlAudioOutput::TryOpen(int sampleRate, int bufferFrames) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = &mixer_;
    SDL_AudioSpec have{};
    // Format and channel count stay fixed (SDL converts); the rate follows the device.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mixer_.SetSampleRate(have.freq);
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "unknown";
    Debug::Logf("audio: {} driver, {} Hz, {} frames per buffer", driver_, have.freq, have.samples);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Lock() { SDL_LockAudioDevice(device_); }
void SdlAudioOutput::Unlock() { SDL_UnlockAudioDevice(device_); }

void SdlAudioOutput::Callback(void* user, uint8_t* stream, int bytes) {
    static_cast<AudioMixer*>(user)->Render(reinterpret_cast<float*>(stream),
                                           bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace isles
