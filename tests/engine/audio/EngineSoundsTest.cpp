/*
 * Checks that the engine loops are well formed and can be told apart by ear, using measurements of
 * their samples. Each clip is turned into a spectrum, from which a band profile and a centroid
 * describe its tone, while a separate search in the time domain finds its beat rate. The tests
 * compare these figures between voices, pair by pair and then for a few expected orderings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "engine/audio/EngineSounds.h"

namespace isles {
namespace {

struct VoiceCase {
    EngineVoice voice;
    const char* name;
};

constexpr VoiceCase kVoices[] = {
    {EngineVoice::Car, "car"},         {EngineVoice::SportsCar, "sports car"},
    {EngineVoice::Truck, "truck"},     {EngineVoice::Motorbike, "motorbike"},
    {EngineVoice::MotorbikeHigh, "motorbike at the redline"},
    {EngineVoice::Boat, "boat"},       {EngineVoice::Plane, "plane"},
    {EngineVoice::Jet, "jet"},         {EngineVoice::Helicopter, "helicopter"},
};

// Magnitude spectrum of one second of a clip, 1 Hz per bin (zero-padded radix-2 FFT).
std::vector<float> Spectrum(const AudioClip& clip) {
    // The radix-2 transform needs a power of two, so the length is rounded up: 44100 samples
    // become 65536, and the extra entries stay zero.
    size_t n = 1;
    while (n < static_cast<size_t>(clip.samples())) n <<= 1;
    std::vector<std::complex<double>> a(n);
    for (int i = 0; i < clip.samples(); ++i) a[static_cast<size_t>(i)] = clip.data()[i];
    // This puts the input in bit-reversed order, with j counting upwards from its top bit.
    // Swapping only when i < j exchanges each pair once; without that test it would be swapped
    // back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each pass joins neighbouring transforms of half the length into one of length len, with u
    // stepping through the roots of unity.
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> u = 1;
            for (size_t k = 0; k < len / 2; ++k, u *= w) {
                const auto x = a[i + k], y = a[i + k + len / 2] * u;
                a[i + k] = x + y;
                a[i + k + len / 2] = x - y;
            }
        }
    }
    // Bin width is rate / n; resample to whole hertz up to 10 kHz.
    std::vector<float> hz(10000);
    const double binHz = static_cast<double>(clip.frequency()) / static_cast<double>(n);
    // Picks the nearest bin for each whole hertz. At 44100 Hz and 65536 points a bin is about
    // 0.673 Hz wide, so 100 Hz reads bin 149.
    for (size_t f = 0; f < hz.size(); ++f) hz[f] = static_cast<float>(std::abs(a[static_cast<size_t>(f / binHz + 0.5)]));
    return hz;
}

// Energy in third-octave bands from 20 Hz to 10 kHz, as a unit vector.
std::vector<float> BandProfile(const std::vector<float>& spectrum) {
    std::vector<float> bands;
    // A factor of 1.26 is close to the cube root of two, so three bands span an octave. Both edges
    // are truncated the same way, so neighbouring bands neither overlap nor leave gaps.
    for (float lo = 20; lo < 10000; lo *= 1.26f) {
        double e = 0;
        for (int f = static_cast<int>(lo); f < std::min(10000, static_cast<int>(lo * 1.26f)); ++f) e += double(spectrum[f]) * spectrum[f];
        bands.push_back(static_cast<float>(std::sqrt(e)));
    }
    // Scaling to unit length removes loudness, so the dot product of two profiles compares only
    // their shape and is 1 for identical ones. The spectrum must hold some energy, or this divides
    // by zero.
    double norm = 0;
    for (float b : bands) norm += double(b) * b;
    for (float& b : bands) b = static_cast<float>(b / std::sqrt(norm));
    return bands;
}

// Where the spectrum's energy sits on average (Hz).
float Centroid(const std::vector<float>& spectrum) {
    // Starts at 1 Hz to leave out any constant offset. Equal energy at 100 and 300 Hz would give
    // 200.
    double weighted = 0, total = 0;
    for (size_t f = 1; f < spectrum.size(); ++f) {
        const double e = double(spectrum[f]) * spectrum[f];
        weighted += e * static_cast<double>(f);
        total += e;
    }
    return static_cast<float>(weighted / total);
}

// The repeat rate of the firing or blade pattern: the shortest lag within 8..100 ms at which
// the sound matches itself nearly as well as it ever does, as a frequency.
float BeatRate(const AudioClip& clip) {
    const float* d = clip.data();
    const int n = clip.samples(), rate = clip.frequency();
    std::vector<double> match;
    // At 44100 Hz the lags run from 352 to 4410 samples. The index wraps around because the clip
    // is a loop, and taking every eighth sample keeps the search cheap.
    for (int lag = rate / 125; lag <= rate / 10; ++lag) {
        double sum = 0;
        for (int i = 0; i < n; i += 8) sum += double(d[i]) * d[(i + lag) % n];
        match.push_back(sum);
    }
    // A periodic sound also matches itself at multiples of its period, so the best lag may be
    // several beats long. Taking the first local peak within 85 % of the best finds the single
    // beat.
    const double best = *std::max_element(match.begin(), match.end());
    for (size_t i = 1; i + 1 < match.size(); ++i)
        if (match[i] >= 0.85 * best && match[i] >= match[i - 1] && match[i] >= match[i + 1])
            return static_cast<float>(rate) / static_cast<float>(rate / 125 + static_cast<int>(i));
    // No inner peak qualified, so the longest lag stands in, about 10 Hz.
    return static_cast<float>(rate) / static_cast<float>(rate / 10);
}

TEST(EngineSounds, EveryVoiceIsASharedSeamlessLoop) {
    for (const VoiceCase& c : kVoices) {
        SCOPED_TRACE(c.name);
        auto clip = EngineSounds::For(c.voice);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip, EngineSounds::For(c.voice)) << "built once and shared";
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_NEAR(clip->length(), 1.f, 0.01f);
        const int n = clip->samples();
        float peak = 0, largestStep = 0;
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(std::isfinite(clip->data()[i]));
            peak = std::max(peak, std::fabs(clip->data()[i]));
            if (i > 0) largestStep = std::max(largestStep, std::fabs(clip->data()[i] - clip->data()[i - 1]));
        }
        EXPECT_GT(peak, 0.5f);
        EXPECT_LE(peak, 0.9f);
        // The wrap from last to first sample may not exceed the largest step found inside the
        // loop.
        EXPECT_LE(std::fabs(clip->data()[0] - clip->data()[n - 1]), largestStep) << "the loop point jumps";
    }
}

TEST(EngineSounds, EachKindOfEngineSoundsItsOwn) {
    std::vector<std::vector<float>> profiles;
    std::vector<float> centroid, beat;
    // The three vectors are filled in the order of kVoices, and the lookups below rely on sharing
    // its index.
    for (const VoiceCase& c : kVoices) {
        auto clip = EngineSounds::For(c.voice);
        const std::vector<float> spectrum = Spectrum(*clip);
        profiles.push_back(BandProfile(spectrum));
        centroid.push_back(Centroid(spectrum));
        beat.push_back(BeatRate(*clip));
    }
    for (size_t i = 0; i < profiles.size(); ++i)
        for (size_t j = i + 1; j < profiles.size(); ++j) {
            double dot = 0;
            for (size_t k = 0; k < profiles[i].size(); ++k) dot += double(profiles[i][k]) * profiles[j][k];
            // Beats count as different when they are more than a tenth of the faster one apart: 20
            // and 23 Hz differ by 3, above the limit of 2.3.
            const bool beatsDiffer = std::fabs(beat[i] - beat[j]) > 0.1f * std::max(beat[i], beat[j]);
        // A match below 0.9 is distinct on tone alone. From 0.9 up to 0.97 the beat must differ
        // too, and from 0.97 on the pair fails whatever its beats are.
        EXPECT_TRUE(dot < 0.9 || (dot < 0.97 && beatsDiffer))
                << kVoices[i].name << " and " << kVoices[j].name << " sound alike: spectra match to " << dot
                << ", beats " << beat[i] << " and " << beat[j] << " Hz";
        }
    // Looks up a voice's measurement by its position in kVoices. A voice that is not in the table
    // yields 0.
    auto at = [&](EngineVoice v, const std::vector<float>& values) {
        for (size_t i = 0; i < std::size(kVoices); ++i)
            if (kVoices[i].voice == v) return values[i];
        return 0.f;
    };
    EXPECT_LT(at(EngineVoice::Truck, beat), at(EngineVoice::Car, beat)) << "a diesel beats slower than a petrol car";
    EXPECT_GT(at(EngineVoice::SportsCar, beat), at(EngineVoice::Car, beat)) << "eight cylinders fire faster than four";
    EXPECT_GT(at(EngineVoice::MotorbikeHigh, centroid), at(EngineVoice::Motorbike, centroid)) << "the redline is brighter";
    for (EngineVoice v : {EngineVoice::Car, EngineVoice::Truck, EngineVoice::Plane, EngineVoice::Helicopter})
        EXPECT_GT(at(EngineVoice::Jet, centroid), at(v, centroid)) << "a turbine is the brightest engine";
}

}  // namespace
}  // namespace isles
