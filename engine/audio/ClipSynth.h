#pragma once
/// Building blocks for the synthesized clips: a seeded noise source, simple filters, enveloped
/// tones added into a buffer, and the finishing passes. Deterministic: no global random state.
#include <cstdint>
#include <vector>

namespace isles::ClipSynth {

inline constexpr int kRate = 44100;
inline constexpr float kTau = 6.28318530717959f;

/// Seconds to a sample count at kRate.
inline int Frames(float seconds) { return static_cast<int>(seconds * kRate + 0.5f); }
/// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
float Midi(float note);

/// White noise in -1..1 from a fixed seed.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float Next();

private:
    uint32_t state_;
};

/// One-pole low-pass; high-pass is the input minus it.
class OnePole {
public:
    void SetCutoff(float hz);
    float LowPass(float x) { return y_ += a_ * (x - y_); }
    float HighPass(float x) { return x - LowPass(x); }

private:
    float a_ = 1, y_ = 0;
};

/// One tone: partials at frequency × ratio with their levels, a linear attack, an exponential
/// decay (time constant `decay` s) and a linear release over the last `release` s of `length`.
struct Tone {
    float frequency = 440;
    float level = 1;
    float attack = 0.005f;
    float decay = 0.3f;
    float length = 1;
    float release = 0.01f;
    std::vector<float> ratios{1};
    std::vector<float> levels{1};
};

/// Adds a tone at `start` s into a buffer; with `wrap` the tail continues at the buffer's start
/// (seamless loops), otherwise it is cut at the end.
void AddTone(std::vector<float>& buffer, float start, const Tone& tone, bool wrap = false);
/// Adds a burst of filtered noise: band between lowCut and highCut Hz, attack, exponential decay.
void AddNoiseBurst(std::vector<float>& buffer, float start, float level, float attack, float decay, float lowCut,
                   float highCut, uint32_t seed, bool wrap = false);
/// Adds a sine whose pitch glides exponentially from `from` to `to` Hz over `glide` s (kick drums, thumps).
void AddSweep(std::vector<float>& buffer, float start, float level, float from, float to, float glide, float decay);

/// Scales so the loudest sample is `peak`.
void Normalize(std::vector<float>& buffer, float peak);
/// Ramps the first and last `seconds` to silence, so a one-shot starts and ends without a click.
void FadeEdges(std::vector<float>& buffer, float seconds);
/// Gentle saturation, for body without hard clipping.
void Saturate(std::vector<float>& buffer, float drive);

}  // namespace isles::ClipSynth
