/*
 * Turns the latest published snapshot into interleaved stereo samples. Render takes a new snapshot
 * if there is one, Apply matches its entries to voices by slot and serial, RenderVoice adds each
 * active voice to the buffer, and the master gain comes last. Gain and filter changes are ramped
 * across one buffer so they do not click. Results travel back through per-slot atomics that carry
 * the play's serial, so the reader can ignore reports about an earlier play in the same slot.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace isles {
namespace {

// Four-point cubic interpolation: keeps highs that straight-line interpolation dulls.
inline float Hermite(float xm1, float x0, float x1, float x2, float t) {
    // The curve passes through x0 at t = 0 and x1 at t = 1; the outer samples only shape the
    // slopes.
    float c1 = 0.5f * (x1 - xm1);
    float c2 = xm1 - 2.5f * x0 + 2.f * x1 - 0.5f * x2;
    float c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
    return ((c3 * t + c2) * t + c1) * t + x0;
}

// A sample by frame index near the clip's edges: wrapped for a loop, silence outside otherwise.
inline float Tap(const float* data, int length, int channels, int channel, int index, bool loop) {
    if (index < 0 || index >= length) {
        if (!loop) return 0;
        // C++ keeps the sign of a negative remainder, hence the second step: with length 100,
        // index -1 gives -1, then 99.
        index = ((index % length) + length) % length;
    }
    return data[index * channels + channel];
}

}  // namespace

void AudioMixer::Render(float* out, int frames) {
    if (snapshots_.Acquire()) Apply(snapshots_.front());
    // Cleared before the early returns, so a paused mixer outputs silence rather than whatever the
    // buffer held.
    std::fill(out, out + 2 * std::max(frames, 0), 0.f);
    if (frames <= 0) return;
    if (paused_) {
        // Everything holds its place; voices on their way out just go.
        for (Voice& v : voices_)
            if (v.fading) v.active = v.fading = false;
        return;
    }
    for (int slot = 0; slot < kMaxVoices; ++slot)
        if (voices_[slot].active) RenderVoice(slot, voices_[slot], out, frames);

    // The listener volume eases over the buffer so a slider drag does not crackle.
    float gain = master_;
    float dGain = (masterTarget_ - master_) / static_cast<float>(frames);
    for (int i = 0; i < frames; ++i, gain += dGain) {
        out[2 * i] = std::clamp(out[2 * i] * gain, -1.f, 1.f);
        out[2 * i + 1] = std::clamp(out[2 * i + 1] * gain, -1.f, 1.f);
    }
    // Set exactly, so rounding in the ramp does not carry over into the next buffer.
    master_ = masterTarget_;
}

void AudioMixer::Apply(const MixSnapshot& s) {
    paused_ = s.paused;
    masterTarget_ = s.masterGain;
    for (Voice& v : voices_) v.seen = false;
    for (int i = 0; i < std::min(s.count, kMaxVoices); ++i) {
        const VoiceParams& p = s.voices[i];
        if (p.slot < 0 || p.slot >= kMaxVoices || !p.clip) continue;
        Voice& v = voices_[p.slot];
        // A different serial means a new play, even of the same clip, and restarts the slot. The
        // same serial only updates the running voice.
        if (v.serial != p.serial)
            Start(p.slot, p);
        else if (!v.active)
            continue;  // finished; the main thread has not noticed yet
        v.seen = true;
        v.fading = false;
        v.targetLeft = p.gainLeft;
        v.targetRight = p.gainRight;
        v.targetMix = p.filterMix;
        v.loop = p.loop;
        v.paused = p.paused;
        // Clip frames to advance per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz output
        // steps by 0.91875.
        v.step = std::max(p.pitch, 0.f) * v.clip->frequency() / static_cast<double>(sampleRate_);
        // Coefficients are recomputed only when a setting changes, not for every snapshot.
        if (p.cutoff != v.cutoff || p.resonance != v.resonance) {
            v.cutoff = p.cutoff;
            v.resonance = p.resonance;
            v.coeffs = BiquadCoeffs::LowPass(p.cutoff, p.resonance, static_cast<float>(sampleRate_));
        }
    }
    // A voice the main thread dropped (stopped, disabled, destroyed) fades out over one buffer.
    for (Voice& v : voices_)
        if (v.active && !v.seen) {
            v.fading = true;
            v.targetLeft = v.targetRight = 0;
        }
}

void AudioMixer::Start(int slot, const VoiceParams& p) {
    Voice& v = voices_[slot];
    v = Voice{};
    v.clip = p.clip;
    v.serial = p.serial;
    // A start time beyond the clip is clamped to its end, so a play that does not loop ends in its
    // first rendered buffer.
    v.position =
        std::clamp(static_cast<double>(p.startTime) * p.clip->frequency(), 0.0, static_cast<double>(p.clip->samples()));
    // Gains begin at their targets instead of ramping up from 0, which would soften the clip's
    // attack.
    v.gainLeft = p.gainLeft;
    v.gainRight = p.gainRight;
    v.filterMix = p.filterMix;
    v.active = true;
    // Reports at once so that Progress answers for the new serial rather than the slot's previous
    // play.
    Report(slot, v);
}

void AudioMixer::RenderVoice(int slot, Voice& v, float* out, int frames) {
    if (v.fading && v.gainLeft == 0 && v.gainRight == 0) {
        v.active = v.fading = false;
        return;
    }
    // Pitch 0 holds the voice where it is, silent.
    if (v.paused || v.step <= 0) {
        if (v.fading) v.active = v.fading = false;
        return;
    }
    const AudioClip& clip = *v.clip;
    const float* data = clip.data();
    const int length = clip.samples();
    const int channels = clip.channels();
    const bool stereo = channels == 2;
    const float inv = 1.f / static_cast<float>(frames);
    const float dLeft = (v.targetLeft - v.gainLeft) * inv, dRight = (v.targetRight - v.gainRight) * inv;
    const float dMix = (v.targetMix - v.filterMix) * inv;
    // Filtering goes on while either end of the ramp is above 0, so switching the filter off still
    // fades.
    const bool filtering = v.filterMix > 0 || v.targetMix > 0;

    float gl = v.gainLeft, gr = v.gainRight, mix = v.filterMix;
    double pos = v.position;
    bool ended = false;
    for (int i = 0; i < frames; ++i) {
        if (pos >= length) {
            if (!v.loop || length == 0) {
                ended = true;
                break;
            }
            // Keeps the fraction past the end, so the loop stays in time, and copes with a step
            // longer than the clip: at length 100, 250.25 becomes 50.25.
            pos = std::fmod(pos, static_cast<double>(length));
        }
        const int i0 = static_cast<int>(pos);
        const float t = static_cast<float>(pos - i0);
        float l, r;
        // Interpolation reads frames i0 - 1 to i0 + 2. When all four are inside the clip they are
        // read directly; otherwise Tap handles the edges.
        if (i0 >= 1 && i0 + 2 < length) {
            const float* p = data + (i0 - 1) * channels;
            l = Hermite(p[0], p[channels], p[2 * channels], p[3 * channels], t);
            r = stereo ? Hermite(p[1], p[channels + 1], p[2 * channels + 1], p[3 * channels + 1], t) : l;
        } else {
            auto tap = [&](int channel, int k) { return Tap(data, length, channels, channel, i0 + k, v.loop); };
            l = Hermite(tap(0, -1), tap(0, 0), tap(0, 1), tap(0, 2), t);
            r = stereo ? Hermite(tap(1, -1), tap(1, 0), tap(1, 1), tap(1, 2), t) : l;
        }
        if (filtering) {
            float fl = v.filter[0].Process(v.coeffs, l);
            float fr = stereo ? v.filter[1].Process(v.coeffs, r) : fl;
            l += (fl - l) * mix;
            r += (fr - r) * mix;
            mix += dMix;
        }
        out[2 * i] += l * gl;
        out[2 * i + 1] += r * gr;
        gl += dLeft;
        gr += dRight;
        pos += v.step;
    }
    v.position = pos;
    v.gainLeft = v.targetLeft;
    v.gainRight = v.targetRight;
    v.filterMix = v.targetMix;
    if (filtering) {
        v.filter[0].Flush();
        v.filter[1].Flush();
        // Once the filter has faded out its memory is cleared, so switching it on later does not
        // start from old samples.
        if (v.filterMix == 0) v.filter[0] = v.filter[1] = BiquadState{};
    }
    if (v.fading) v.active = v.fading = false;
    if (ended) {
        v.active = false;
        v.position = length;
        ended_[slot].store(v.serial, std::memory_order_release);
    }
    Report(slot, v);
}

void AudioMixer::Report(int slot, const Voice& v) {
    float seconds = static_cast<float>(v.position / v.clip->frequency());
    // Serial and position share one atomic word, so a reader cannot pair one play's serial with
    // another's position. Serial 3 at 1 s is stored as 0x000000033F800000.
    progress_[slot].store((uint64_t(v.serial) << 32) | std::bit_cast<uint32_t>(seconds), std::memory_order_release);
}

bool AudioMixer::Progress(int slot, uint32_t serial, float& seconds) const {
    if (slot < 0 || slot >= kMaxVoices) return false;
    uint64_t packed = progress_[slot].load(std::memory_order_acquire);
    // On a mismatch `seconds` is left untouched.
    if (uint32_t(packed >> 32) != serial) return false;
    seconds = std::bit_cast<float>(uint32_t(packed));
    return true;
}

bool AudioMixer::Ended(int slot, uint32_t serial) const {
    return slot >= 0 && slot < kMaxVoices && ended_[slot].load(std::memory_order_acquire) == serial;
}

// The serial stays in the voice, so a later entry for the same play is skipped by Apply instead of
// being restarted.
void AudioMixer::ForgetClip(const AudioClip* clip) {
    for (Voice& v : voices_)
        if (v.clip == clip) {
            v.active = v.fading = false;
            v.clip = nullptr;
        }
}

}  // namespace isles
