#include "engine/audio/EngineSounds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClips.h"
#include "engine/audio/ClipSynth.h"

namespace isles {

using namespace ClipSynth;

namespace {

// Every tone below is a whole number of hertz and every pulse train repeats a whole number of
// times a second, so one-second buffers loop without a seam.
constexpr int kLoopFrames = kRate;

std::vector<float> Loop() { return std::vector<float>(kLoopFrames, 0.f); }

float Seconds(size_t i) { return static_cast<float>(i) / kRate; }

// Harmonics k = 1.. of f0 with the given levels.
void AddHarmonics(std::vector<float>& b, float f0, std::initializer_list<float> levels, float level = 1) {
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = Seconds(i);
        float s = 0;
        int k = 1;
        for (float a : levels) {
            s += a * std::sin(kTau * f0 * k * t + 0.9f * k);
            ++k;
        }
        b[i] += level * s;
    }
}

// A sawtooth-like buzz: harmonics falling as 1/k^slope up to `count`.
void AddBuzz(std::vector<float>& b, float f0, int count, float slope, float level) {
    std::vector<float> amplitude(static_cast<size_t>(count));
    for (int k = 1; k <= count; ++k) amplitude[static_cast<size_t>(k - 1)] = level / std::pow(static_cast<float>(k), slope);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = Seconds(i);
        float s = 0;
        for (int k = 1; k <= count; ++k) s += amplitude[static_cast<size_t>(k - 1)] * std::sin(kTau * f0 * k * t);
        b[i] += s;
    }
}

// Band-limited noise that loops: the run past the end is faded into the start.
std::vector<float> LoopedNoise(float lowCut, float highCut, uint32_t seed) {
    const int fade = kRate / 20;
    std::vector<float> run(static_cast<size_t>(kLoopFrames + fade));
    Noise noise(seed);
    OnePole high, low1, low2;
    high.SetCutoff(lowCut);
    low1.SetCutoff(highCut);
    low2.SetCutoff(highCut);
    for (int i = 0; i < kRate / 10; ++i) low2.LowPass(low1.LowPass(high.HighPass(noise.Next())));  // settle the filters
    for (float& s : run) s = low2.LowPass(low1.LowPass(high.HighPass(noise.Next())));
    std::vector<float> out(run.begin(), run.begin() + kLoopFrames);
    for (int i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / fade;
        out[static_cast<size_t>(i)] = run[static_cast<size_t>(i)] * w + run[static_cast<size_t>(kLoopFrames + i)] * (1 - w);
    }
    return out;
}

// Noise whose level follows `envelope(t)`, a function periodic within the second.
template <class Envelope>
void AddShapedNoise(std::vector<float>& b, float lowCut, float highCut, uint32_t seed, float level, Envelope envelope) {
    std::vector<float> n = LoopedNoise(lowCut, highCut, seed);
    float peak = 0;
    for (float s : n) peak = std::max(peak, std::fabs(s));
    const float scale = peak > 0 ? level / peak : 0.f;
    for (size_t i = 0; i < b.size(); ++i) b[i] += scale * n[i] * envelope(Seconds(i));
}

// Combustion pops: `perSecond` cycles, each firing at the offsets given (fractions of a cycle);
// a pop is a short decaying tone with a burst of exhaust noise.
void AddPops(std::vector<float>& b, int perSecond, std::initializer_list<float> offsets, float toneHz, float decay,
             float noiseLevel, uint32_t seed) {
    const Tone pop{.frequency = toneHz,
                   .level = 1,
                   .attack = 0.0008f,
                   .decay = decay,
                   .length = decay * 7,
                   .release = decay,
                   .ratios = {1, 2, 3.1f},
                   .levels = {1, 0.45f, 0.2f}};
    uint32_t s = seed;
    for (int cycle = 0; cycle < perSecond; ++cycle)
        for (float offset : offsets) {
            const float at = (cycle + offset) / perSecond;
            AddTone(b, at, pop, true);
            AddNoiseBurst(b, at, noiseLevel, 0.0005f, decay * 0.6f, 250, 4000, ++s, true);
        }
}

std::shared_ptr<AudioClip> Finish(const char* name, std::vector<float> b, float drive) {
    Normalize(b, 1);
    Saturate(b, drive);
    Normalize(b, 0.8f);
    return AudioClip::Create(name, 1, kRate, std::move(b));
}

std::shared_ptr<AudioClip> BuildSportsCar() {
    // Eight cylinders at a high idle: 60 firings a second with strong low harmonics, an uneven
    // half-rate burble and a rasp that comes with every firing.
    std::vector<float> b = Loop();
    AddHarmonics(b, 60, {1, 0.8f, 0.9f, 0.5f, 0.6f, 0.35f, 0.4f, 0.2f, 0.25f, 0.12f, 0.15f, 0.08f});
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = Seconds(i);
        b[i] = b[i] * (0.8f + 0.2f * std::sin(kTau * 30 * t)) + 0.3f * std::sin(kTau * 30 * t);
    }
    AddShapedNoise(b, 1500, 6000, 71, 1.2f, [](float t) { return std::pow(std::fabs(std::sin(kTau * 30 * t)), 4.f); });
    return Finish("EngineSportsCar", std::move(b), 2.5f);
}

std::shared_ptr<AudioClip> BuildTruck() {
    // A slow diesel: 15 firings a second, a dense low harmonic stack, and the injector knock.
    std::vector<float> b = Loop();
    AddBuzz(b, 15, 32, 0.7f, 0.6f);
    AddPops(b, 15, {0}, 2300, 0.004f, 0.9f, 80);
    return Finish("EngineTruck", std::move(b), 1.3f);
}

std::shared_ptr<AudioClip> BuildMotorbike() {
    // A twin at idle: 12 cycles a second, the second cylinder firing soon after the first, so the
    // beat is an uneven "pop-pop ... pop-pop".
    std::vector<float> b = Loop();
    AddPops(b, 12, {0, 0.4f}, 110, 0.014f, 0.7f, 90);
    for (size_t i = 0; i < b.size(); ++i) b[i] += 0.25f * std::sin(kTau * 24 * Seconds(i));
    return Finish("EngineMotorbike", std::move(b), 2);
}

std::shared_ptr<AudioClip> BuildMotorbikeHigh() {
    // The same twin near the redline: the pops run together into a bright snarl.
    std::vector<float> b = Loop();
    AddPops(b, 50, {0, 0.4f}, 230, 0.003f, 0.9f, 100);
    AddShapedNoise(b, 2000, 8000, 101, 0.5f, [](float t) { return 0.6f + 0.4f * std::sin(kTau * 50 * t); });
    return Finish("EngineMotorbikeHigh", std::move(b), 2.2f);
}

std::shared_ptr<AudioClip> BuildBoat() {
    // An outboard two-stroke's buzz, rising and falling a little with the swell, over the wash
    // of the hull.
    std::vector<float> b = Loop();
    AddBuzz(b, 50, 25, 1, 0.7f);
    for (size_t i = 0; i < b.size(); ++i) b[i] *= 0.9f + 0.1f * std::sin(kTau * 5 * Seconds(i));
    AddShapedNoise(b, 200, 1200, 111, 0.6f, [](float t) { return 0.7f + 0.3f * std::sin(kTau * t); });
    return Finish("EngineBoat", std::move(b), 1.5f);
}

std::shared_ptr<AudioClip> BuildPlane() {
    // Two propeller blades passing 80 times a second over a 40 Hz piston beat, and the wash.
    std::vector<float> b = Loop();
    AddBuzz(b, 80, 16, 1, 0.8f);
    AddHarmonics(b, 40, {1, 0.5f, 0.3f}, 0.4f);
    AddShapedNoise(b, 100, 2000, 121, 0.7f, [](float t) { return 0.6f + 0.4f * std::fabs(std::sin(kTau * 40 * t)); });
    return Finish("EnginePlane", std::move(b), 1.8f);
}

std::shared_ptr<AudioClip> BuildJet() {
    // A turbine: a steady whine over a broad roar and a hiss.
    std::vector<float> b = Loop();
    AddHarmonics(b, 1000, {0.3f, 0.12f, 0.05f});
    AddHarmonics(b, 1500, {0.12f});
    AddShapedNoise(b, 60, 1500, 131, 1, [](float) { return 1.f; });
    AddShapedNoise(b, 3000, 10000, 132, 0.3f, [](float) { return 1.f; });
    return Finish("EngineJet", std::move(b), 1.2f);
}

std::shared_ptr<AudioClip> BuildHelicopter() {
    // Four rotor blades at five turns a second slap the air 20 times a second; under them the
    // turbine whines and the tail rotor buzzes.
    std::vector<float> b = Loop();
    const Tone slap{.frequency = 70,
                    .level = 1,
                    .attack = 0.002f,
                    .decay = 0.018f,
                    .length = 0.045f,
                    .release = 0.02f,
                    .ratios = {1, 2.1f},
                    .levels = {1, 0.35f}};
    for (int k = 0; k < 20; ++k) {
        AddTone(b, k / 20.f, slap, true);
        AddNoiseBurst(b, k / 20.f, 0.6f, 0.001f, 0.01f, 80, 800, 140 + k, true);
    }
    AddHarmonics(b, 900, {0.06f, 0.03f});
    AddBuzz(b, 120, 8, 1, 0.12f);
    return Finish("EngineHelicopter", std::move(b), 1.6f);
}

}  // namespace

std::shared_ptr<AudioClip> EngineSounds::For(EngineVoice voice) {
    switch (voice) {
        case EngineVoice::Car: return AudioClips::EngineHum();
        case EngineVoice::SportsCar: {
            static const auto clip = BuildSportsCar();
            return clip;
        }
        case EngineVoice::Truck: {
            static const auto clip = BuildTruck();
            return clip;
        }
        case EngineVoice::Motorbike: {
            static const auto clip = BuildMotorbike();
            return clip;
        }
        case EngineVoice::MotorbikeHigh: {
            static const auto clip = BuildMotorbikeHigh();
            return clip;
        }
        case EngineVoice::Boat: {
            static const auto clip = BuildBoat();
            return clip;
        }
        case EngineVoice::Plane: {
            static const auto clip = BuildPlane();
            return clip;
        }
        case EngineVoice::Jet: {
            static const auto clip = BuildJet();
            return clip;
        }
        case EngineVoice::Helicopter: {
            static const auto clip = BuildHelicopter();
            return clip;
        }
    }
    return AudioClips::EngineHum();
}

}  // namespace isles
