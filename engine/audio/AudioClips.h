#pragma once
/// The game's sounds, synthesized in code on first use and shared after (the same clip object
/// on every call). Mono at 44.1 kHz except the stereo music loop.
#include <memory>

#include "engine/audio/AudioClip.h"

namespace isles {

class AudioClips {
public:
    /// A one-second loop of a four-stroke engine at idle; play it looped and raise pitch with rpm.
    static std::shared_ptr<AudioClip> EngineHum();
    /// Two bright bell notes rising: a coin picked up.
    static std::shared_ptr<AudioClip> CoinChime();
    /// Wrench ratchet clicks and a closing ding: a vehicle repaired.
    static std::shared_ptr<AudioClip> Repair();
    /// A register clack and a ringing major chord: a purchase.
    static std::shared_ptr<AudioClip> Payment();
    /// A rising rush of air over a low rumble: a nitro boost.
    static std::shared_ptr<AudioClip> Nitro();
    /// Crack, thump and short tail of a pistol shot.
    static std::shared_ptr<AudioClip> Gunshot();
    /// Race countdown: the short low beep for each count, the long high one for "go".
    static std::shared_ptr<AudioClip> CountdownBeep(bool high);
    /// Two mechanical clicks of a camera shutter.
    static std::shared_ptr<AudioClip> ScreenshotShutter();
    /// An eight-second stereo island tune (bass, pad, marimba, shaker) that loops seamlessly.
    static std::shared_ptr<AudioClip> MusicLoop();
    /// Makes every clip now, these and the engine sounds (safe from any thread), so first use
    /// costs nothing.
    static void SynthesizeAll();
};

}  // namespace isles
