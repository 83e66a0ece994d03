/*
 * Layers synthesized sound into sample buffers at kRate and then shapes the result in place. The
 * Add functions sum into what the buffer already holds and never grow it, so the caller sizes it
 * first and can stack layers. Saturate bends samples according to their level, so the peak it is
 * given decides how strongly it colours the sound.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>

namespace isles::ClipSynth {

float Midi(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }

// Xorshift: a non-zero state never reaches zero, which is why the constructor replaces seed 0.
// State 1 becomes 270369, giving about -0.99987.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.f - 1.f;
}

void OnePole::SetCutoff(float hz) { a_ = 1.f - std::exp(-kTau * std::max(hz, 1.f) / kRate); }

namespace {

// Amplitude of an attack-decay envelope at time t, released linearly before `length`.
float Envelope(float t, float attack, float decay, float length, float release = 0.01f) {
    if (t < 0 || t >= length) return 0;
    float a = attack > 0 && t < attack ? t / attack : 1.f;
    // Decay starts only when the attack ends, so the peak reaches 1 unless the release overlaps
    // it.
    float d = std::exp(-std::max(t - attack, 0.f) / std::max(decay, 1e-4f));
    float r = std::min(1.f, (length - t) / std::max(release, 1e-3f));
    return a * d * r;
}

// Expects a non-negative index. With 44100 samples, index 44110 lands on 10 when wrapping and is
// dropped otherwise.
void Accumulate(std::vector<float>& buffer, int index, float value, bool wrap) {
    const int n = static_cast<int>(buffer.size());
    if (n == 0) return;
    if (wrap)
        buffer[static_cast<size_t>(index % n)] += value;
    else if (index < n)
        buffer[static_cast<size_t>(index)] += value;
}

}  // namespace

void AddTone(std::vector<float>& buffer, float start, const Tone& tone, bool wrap) {
    const int first = Frames(start), count = Frames(tone.length);
    for (int i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / kRate;
        float env = Envelope(t, tone.attack, tone.decay, tone.length, tone.release);
        // Past the attack the envelope only falls, so the rest is inaudible; the time test stops
        // the zero at t = 0 from ending the tone.
        if (env < 1e-5f && t > tone.attack) break;
        float s = 0;
        for (size_t k = 0; k < tone.ratios.size(); ++k)
            s += (k < tone.levels.size() ? tone.levels[k] : 0.f) * std::sin(kTau * tone.frequency * tone.ratios[k] * t);
        Accumulate(buffer, first + i, tone.level * env * s, wrap);
    }
}

void AddNoiseBurst(std::vector<float>& buffer, float start, float level, float attack, float decay, float lowCut,
                   float highCut, uint32_t seed, bool wrap) {
    Noise noise(seed);
    OnePole high, low1, low2;
    high.SetCutoff(lowCut);
    low1.SetCutoff(highCut);
    low2.SetCutoff(highCut);
    // After eight time constants the decay is down to about 0.0003.
    const float length = attack + decay * 8;
    const int first = Frames(start), count = Frames(length);
    for (int i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / kRate;
        float s = low2.LowPass(low1.LowPass(high.HighPass(noise.Next())));
        Accumulate(buffer, first + i, level * Envelope(t, attack, decay, length) * s, wrap);
    }
}

void AddSweep(std::vector<float>& buffer, float start, float level, float from, float to, float glide, float decay) {
    const float length = decay * 8;
    const int first = Frames(start), count = Frames(length);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / kRate;
        float f = t < glide ? from * std::pow(to / from, t / glide) : to;
        // Phase is accumulated because the frequency changes; halfway through a 120 to 30 Hz glide
        // it is 60 Hz.
        phase += kTau * f / kRate;
        Accumulate(buffer, first + i, level * Envelope(t, 0.002f, decay, length) * static_cast<float>(std::sin(phase)),
                   false);
    }
}

void Normalize(std::vector<float>& buffer, float peak) {
    float m = 0;
    for (float s : buffer) m = std::max(m, std::fabs(s));
    if (m <= 0) return;
    for (float& s : buffer) s *= peak / m;
}

void FadeEdges(std::vector<float>& buffer, float seconds) {
    // Capped at half the buffer so the two ramps never overlap.
    const size_t n = std::min(static_cast<size_t>(Frames(seconds)), buffer.size() / 2);
    for (size_t i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(n);
        buffer[i] *= g;
        buffer[buffer.size() - 1 - i] *= g;
    }
}

void Saturate(std::vector<float>& buffer, float drive) {
    // Keeps ±1 at ±1; with drive 2, 0.5 rises to about 0.79. Drive must not be zero.
    const float norm = 1.f / std::tanh(drive);
    for (float& s : buffer) s = std::tanh(s * drive) * norm;
}

}  // namespace isles::ClipSynth
