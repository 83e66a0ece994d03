/*
 * Builds the game's sounds by mixing tones, noise and sweeps into a buffer of float samples,
 * setting the level and handing the buffer to an AudioClip. Each public accessor keeps its clip in
 * a function-local static, which C++ initializes once even when several threads arrive together;
 * the first call pays for the synthesis and later ones copy a shared pointer. Those statics keep a
 * reference until the program exits, so the clips stay alive between plays. SynthesizeAll calls
 * the accessors early to take that cost out of play.
 */
#include "engine/audio/AudioClips.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/ClipSynth.h"
#include "engine/audio/EngineSounds.h"

namespace isles {

using namespace ClipSynth;

namespace {

// The buffer's size fixes the clip's length, so a builder must ask for enough time to hold its
// last tone.
std::vector<float> Silence(float seconds) { return std::vector<float>(static_cast<size_t>(Frames(seconds)), 0.f); }

// Takes the samples by value and moves them on, so a builder that passes std::move avoids a copy
// here.
std::shared_ptr<AudioClip> Mono(const char* name, std::vector<float> samples) {
    return AudioClip::Create(name, 1, kRate, std::move(samples));
}

// A short hard tick: a tone whose partials sit apart so it reads as metal or plastic.
Tone Tick(float frequency, float level, float decay) {
    // The length follows from the decay: a decay of 0.012 gives a length of 0.072 s.
    return Tone{.frequency = frequency,
                .level = level,
                .attack = 0.0005f,
                .decay = decay,
                .length = decay * 6,
                .ratios = {1, 2.31f},
                .levels = {1, 0.4f}};
}

// The third partial sits at 3.01 rather than 3, so it drifts slowly against the others instead of
// locking to them.
Tone Bell(float note, float level, float decay, float length) {
    return Tone{.frequency = Midi(note),
                .level = level,
                .attack = 0.002f,
                .decay = decay,
                .length = length,
                .release = 0.04f,
                .ratios = {1, 2, 3.01f},
                .levels = {1, 0.3f, 0.1f}};
}

std::shared_ptr<AudioClip> BuildEngineHum() {
    // Every component is a whole number of hertz, so one second holds whole cycles of all of
    // them and the loop point is invisible.
    std::vector<float> b = Silence(1);
    // Levels of eight partials of 40 Hz, from 40 up to 320 Hz. The loop below has the same count
    // written in, so both must change together.
    const float harmonics[] = {1, 0.7f, 0.5f, 0.35f, 0.25f, 0.15f, 0.1f, 0.06f};
    for (size_t i = 0; i < b.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float s = 0;
        // The phase offset of 0.7 per partial keeps the sines from all starting at zero together.
        for (int k = 0; k < 8; ++k) s += harmonics[k] * std::sin(kTau * 40.f * (k + 1) * t + 0.7f * k);
        // Swings the level between 0.5 and 1 at 20 Hz, which is every second cycle of the 40 Hz
        // base.
        s *= 0.75f + 0.25f * std::sin(kTau * 20.f * t);  // uneven firing
        s += 0.3f * std::sin(kTau * 20.f * t) + 0.08f * std::sin(kTau * 83.f * t) + 0.06f * std::sin(kTau * 121.f * t);
        b[i] = s;
    }
    // The first pass gives Saturate a known input level, so its effect does not depend on how the
    // partials happen to add up. Saturation changes the level again, hence the second pass.
    Normalize(b, 1);
    Saturate(b, 1.5f);
    Normalize(b, 0.8f);
    // There is no FadeEdges here: fading the ends would put a dip at the loop point once every
    // second.
    return Mono("EngineHum", std::move(b));
}

std::shared_ptr<AudioClip> BuildCoinChime() {
    std::vector<float> b = Silence(0.6f);
    AddTone(b, 0, Bell(83, 0.6f, 0.08f, 0.16f));
    // The second bell starts while the first still sounds and ends at 0.075 + 0.52 = 0.595 s, just
    // inside the 0.6 s buffer.
    AddTone(b, 0.075f, Bell(88, 0.8f, 0.22f, 0.52f));
    Normalize(b, 0.8f);
    FadeEdges(b, 0.002f);
    return Mono("CoinChime", std::move(b));
}

std::shared_ptr<AudioClip> BuildRepair() {
    std::vector<float> b = Silence(1);
    // Six clicks 85 ms apart, the last at 0.425 s. Their pitch alternates between 3200 and 3350 Hz
    // so they do not sound like one repeated sample.
    for (int k = 0; k < 6; ++k) {
        float t = 0.085f * k;
        AddNoiseBurst(b, t, 1.2f, 0.0005f, 0.005f, 1500, 6000, 11 + k);
        AddTone(b, t, Tick(k % 2 ? 3350.f : 3200.f, 0.4f, 0.012f));
    }
    // The closing bells start after the last click and end at 0.96 and 0.98 s, within the
    // one-second buffer.
    AddTone(b, 0.58f, Bell(91, 0.7f, 0.18f, 0.38f));
    AddTone(b, 0.64f, Bell(96, 0.45f, 0.2f, 0.34f));
    Normalize(b, 0.8f);
    FadeEdges(b, 0.002f);
    return Mono("Repair", std::move(b));
}

std::shared_ptr<AudioClip> BuildPayment() {
    std::vector<float> b = Silence(1);
    AddNoiseBurst(b, 0, 0.9f, 0.001f, 0.012f, 400, 3000, 21);
    AddSweep(b, 0, 0.4f, 300, 120, 0.03f, 0.03f);
    // Root, major third and fifth (84, 88, 91), started together just after the clack; 96 below
    // adds the octave more quietly. The longest notes end at 0.97 s of the one-second buffer.
    for (float note : {84.f, 88.f, 91.f}) AddTone(b, 0.07f, Bell(note, 0.4f, 0.35f, 0.9f));
    AddTone(b, 0.07f, Bell(96, 0.15f, 0.15f, 0.6f));
    for (int k = 0; k < 3; ++k) AddNoiseBurst(b, 0.1f + 0.06f * k, 0.2f, 0.001f, 0.01f, 5000, 12000, 22 + k);
    Normalize(b, 0.8f);
    FadeEdges(b, 0.002f);
    return Mono("Payment", std::move(b));
}

std::shared_ptr<AudioClip> BuildNitro() {
    std::vector<float> b = Silence(1.4f);
    Noise noise(31);
    OnePole high, low1, low2;
    high.SetCutoff(150);
    // The rumble's pitch rises from 55 to 76 Hz, so its phase is summed step by step. Taking the
    // sine of frequency times t instead would make the pitch climb twice as fast.
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // The rush opens from 400 Hz to about 5 kHz, then sags a little as it fades.
        float cutoff =
            400.f * std::pow(12.f, std::min(t / 0.45f, 1.f)) * (1.f - 0.3f * std::clamp((t - 0.9f) / 0.5f, 0.f, 1.f));
        // Two one-pole stages in series at the same cutoff fall off more steeply than one. The
        // cutoff peaks at 4800 Hz from 0.45 to 0.9 s and ends near 3360 Hz.
        low1.SetCutoff(cutoff);
        low2.SetCutoff(cutoff);
        float air = low2.LowPass(low1.LowPass(high.HighPass(noise.Next())));
        phase += kTau * (55.f + 15.f * t) / kRate;
        float rumble = 0.35f * static_cast<float>(std::sin(phase));
        // Rises over 60 ms, holds until 0.8 s, then decays. About 4% of the level is left at 1.4
        // s, so FadeEdges has to close the gap to silence.
        float env = std::min(1.f, t / 0.06f) * (t < 0.8f ? 1.f : std::exp(-(t - 0.8f) / 0.18f));
        b[i] = env * (air + rumble);
    }
    Normalize(b, 0.8f);
    FadeEdges(b, 0.005f);
    return Mono("Nitro", std::move(b));
}

std::shared_ptr<AudioClip> BuildGunshot() {
    std::vector<float> b = Silence(0.6f);
    AddNoiseBurst(b, 0, 1.0f, 0.0003f, 0.008f, 1200, 9000, 41);  // crack
    AddNoiseBurst(b, 0, 0.8f, 0.001f, 0.05f, 100, 2000, 42);     // body
    AddSweep(b, 0, 0.9f, 160, 45, 0.08f, 0.05f);                 // thump
    AddNoiseBurst(b, 0.02f, 0.25f, 0.01f, 0.09f, 200, 900, 43);  // tail
    // As in the engine hum, the level is fixed before saturating and set again afterwards.
    Normalize(b, 1);
    Saturate(b, 2);
    Normalize(b, 0.9f);
    // This fade is shorter than in the other clips because the crack sits at time 0 and a longer
    // one would blunt it.
    FadeEdges(b, 0.0005f);
    return Mono("Gunshot", std::move(b));
}

std::shared_ptr<AudioClip> BuildBeep(bool high) {
    const float length = high ? 0.55f : 0.2f;
    // Leaves 10 ms of silence after the tone. The tone has its own attack and release, so no
    // FadeEdges follows.
    std::vector<float> b = Silence(length + 0.01f);
    AddTone(b, 0,
            Tone{.frequency = high ? 1760.f : 880.f,
                 .level = 0.9f,
                 .attack = 0.004f,
                 .decay = high ? 0.6f : 1.f,
                 .length = length,
                 .release = 0.03f,
                 .ratios = {1, 3, 5},
                 .levels = {1, 0.2f, 0.06f}});
    Normalize(b, 0.75f);
    return Mono(high ? "CountdownBeepHigh" : "CountdownBeep", std::move(b));
}

std::shared_ptr<AudioClip> BuildShutter() {
    std::vector<float> b = Silence(0.3f);
    AddNoiseBurst(b, 0, 0.9f, 0.0005f, 0.005f, 2000, 8000, 51);
    AddTone(b, 0, Tick(1250, 0.35f, 0.01f));
    AddNoiseBurst(b, 0.012f, 0.12f, 0.02f, 0.02f, 300, 1200, 52);  // the blades moving
    // The second click comes 95 ms after the first, and its tick is lower (900 against 1250 Hz) so
    // the two can be told apart.
    AddNoiseBurst(b, 0.095f, 0.8f, 0.0005f, 0.007f, 1500, 6000, 53);
    AddTone(b, 0.095f, Tick(900, 0.3f, 0.012f));
    Normalize(b, 0.8f);
    FadeEdges(b, 0.001f);
    return Mono("ScreenshotShutter", std::move(b));
}

std::shared_ptr<AudioClip> BuildMusicLoop() {
    // 120 bpm, one bar each of C, Am, F, G. Every voice is written with wrap-around, so tails
    // that cross the end continue at the start and the loop has no seam.
    const float beat = 0.5f, bar = 4 * beat;
    // Pitches are MIDI note numbers, so adding 12 raises a note by an octave.
    struct Chord {
        float root;
        float tones[3];
    };
    const Chord chords[] = {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {53, 57, 60}}, {43, {55, 59, 62}}};
    const size_t n = static_cast<size_t>(Frames(4 * bar));
    // Each part has its own buffer so that the final mix can place it differently between left and
    // right.
    std::vector<float> bass(n), padA(n), padB(n), arpA(n), arpB(n), shaker(n), kick(n);

    for (int c = 0; c < 4; ++c) {
        const Chord& ch = chords[c];
        const float t0 = c * bar;
        // Pairs of beat within the bar and semitones above the root. In the C bar this plays 48,
        // 55, 48, 60; the last starts 1.75 s in and lasts 0.48 s, so it runs over into the next
        // bar.
        const std::pair<float, float> bassLine[] = {{0, 0}, {1.5f, 7}, {2, 0}, {3.5f, 12}};
        for (auto [at, interval] : bassLine)
            AddTone(bass, t0 + at * beat,
                    Tone{.frequency = Midi(ch.root + interval),
                         .level = 0.55f,
                         .attack = 0.006f,
                         .decay = 0.35f,
                         .length = 0.48f,
                         .release = 0.06f,
                         .ratios = {1, 2, 3},
                         .levels = {1, 0.35f, 0.1f}},
                    true);
        for (float m : ch.tones) {
            // The pad lasts 2.3 s against a bar of 2 s, so each chord overlaps the start of the
            // next instead of leaving a gap.
            Tone pad{.frequency = Midi(m),
                     .level = 0.16f,
                     .attack = 0.25f,
                     .decay = 3.f,
                     .length = 2.3f,
                     .release = 0.3f,
                     .ratios = {1, 2},
                     .levels = {1, 0.15f}};
            AddTone(padA, t0, pad, true);
            pad.frequency *= 1.003f;  // slight detune between the ears for width
            AddTone(padB, t0, pad, true);
        }
        // Indexes into the chord's three tones, with 3 standing for the first tone an octave
        // higher. The note is then raised another octave: the C bar plays 72, 76, 79, 84, 79, 76,
        // 79, 76.
        const float pattern[] = {0, 1, 2, 3, 2, 1, 2, 1};
        for (int i = 0; i < 8; ++i) {
            int p = static_cast<int>(pattern[i]);
            float note = (p == 3 ? ch.tones[0] + 12 : ch.tones[p]) + 12;
            Tone marimba{.frequency = Midi(note),
                         .level = 0.35f,
                         .attack = 0.002f,
                         .decay = 0.16f,
                         .length = 0.7f,
                         .release = 0.05f,
                         .ratios = {1, 4, 9.2f},
                         .levels = {1, 0.2f, 0.05f}};
            // Notes fall every 0.25 s and alternate between two buffers, which the mix weights to
            // opposite sides.
            AddTone(i % 2 ? arpB : arpA, t0 + i * beat / 2, marimba, true);
            // The shaker plays only on the off-beats, louder on the second and fourth of them.
            if (i % 2)
                AddNoiseBurst(shaker, t0 + i * beat / 2, i == 3 || i == 7 ? 0.16f : 0.11f, 0.003f, 0.03f, 6000, 14000,
                              60 + 8 * c + i, true);
        }
        // Kicks fall on the first and third beats, the second slightly softer. The last one starts
        // at 7 s, a full second before the loop ends.
        AddSweep(kick, t0, 0.3f, 110, 50, 0.06f, 0.09f);
        AddSweep(kick, t0 + 2 * beat, 0.27f, 110, 50, 0.06f, 0.09f);
    }

    std::vector<float> stereo(2 * n);
    float peak = 0;
    for (size_t i = 0; i < n; ++i) {
        float common = bass[i] + kick[i];
        // Bass and kick are equal in both channels. The pads lean 1 to 0.6, the marimba halves 0.9
        // to 0.45 and the shaker 0.5 to 0.8, so nothing is missing from either ear.
        float l = common + padA[i] + 0.6f * padB[i] + 0.9f * arpA[i] + 0.45f * arpB[i] + 0.5f * shaker[i];
        float r = common + 0.6f * padA[i] + padB[i] + 0.45f * arpA[i] + 0.9f * arpB[i] + 0.8f * shaker[i];
        stereo[2 * i] = l;
        stereo[2 * i + 1] = r;
        // One peak covers both channels, so a single factor scales them and the left-right balance
        // survives.
        peak = std::max({peak, std::fabs(l), std::fabs(r)});
    }
    // Brings the loudest sample to 0.7; the test avoids dividing by zero if the mix were silent.
    if (peak > 0)
        for (float& s : stereo) s *= 0.7f / peak;
    return AudioClip::Create("MusicLoop", 2, kRate, std::move(stereo));
}

}  // namespace

std::shared_ptr<AudioClip> AudioClips::EngineHum() {
    static const auto clip = BuildEngineHum();
    return clip;
}
std::shared_ptr<AudioClip> AudioClips::CoinChime() {
    static const auto clip = BuildCoinChime();
    return clip;
}
std::shared_ptr<AudioClip> AudioClips::Repair() {
    static const auto clip = BuildRepair();
    return clip;
}
std::shared_ptr<AudioClip> AudioClips::Payment() {
    static const auto clip = BuildPayment();
    return clip;
}
std::shared_ptr<AudioClip> AudioClips::Nitro() {
    static const auto clip = BuildNitro();
    return clip;
}
std::shared_ptr<AudioClip> AudioClips::Gunshot() {
    static const auto clip = BuildGunshot();
    return clip;
}
std::shared_ptr<AudioClip> AudioClips::CountdownBeep(bool high) {
    // Both beeps are built on the first call, whichever one is asked for.
    static const auto low = BuildBeep(false);
    static const auto hi = BuildBeep(true);
    return high ? hi : low;
}
std::shared_ptr<AudioClip> AudioClips::ScreenshotShutter() {
    static const auto clip = BuildShutter();
    return clip;
}
std::shared_ptr<AudioClip> AudioClips::MusicLoop() {
    static const auto clip = BuildMusicLoop();
    return clip;
}

void AudioClips::SynthesizeAll() {
    EngineHum();
    CoinChime();
    Repair();
    Payment();
    Nitro();
    Gunshot();
    CountdownBeep(false);
    CountdownBeep(true);
    ScreenshotShutter();
    MusicLoop();
    // Walks the enum values from 0 through Helicopter, so a voice added after Helicopter is not
    // prepared here until the bound is moved.
    for (int v = 0; v <= static_cast<int>(EngineVoice::Helicopter); ++v) EngineSounds::For(static_cast<EngineVoice>(v));
}

}  // namespace isles
