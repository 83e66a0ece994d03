/*
 * Checks the built-in sound clips by reading their raw samples, with no audio system running. A
 * table of factory functions drives one test over every listed clip for sharing, format, level and
 * clean edges, where looping clips are judged at their seam and the others at their first and last
 * samples. Counting zero crossings gives the pitch of the countdown beeps, and a last test covers
 * what AudioClip::Create refuses or repairs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClips.h"

namespace isles {
namespace {

struct ClipCase {
    const char* name;
    // A plain function pointer; lambdas without captures convert to it, so the beep that takes an
    // argument fits the same table.
    std::shared_ptr<AudioClip> (*make)();
    bool loops;
};

// Largest jump between neighbouring samples of one channel, wrapping around when `loop`.
float LargestStep(const AudioClip& c, int channel, bool loop, float* seam) {
    // Samples are interleaved, so frame i of a channel is at i * ch + channel. The jump from the
    // last frame back to the first goes to seam and stays out of the returned maximum, so the
    // caller can compare the two.
    const float* d = c.data();
    const int n = c.samples(), ch = c.channels();
    float largest = 0;
    for (int i = 1; i < n; ++i) largest = std::max(largest, std::fabs(d[i * ch + channel] - d[(i - 1) * ch + channel]));
    *seam = loop ? std::fabs(d[channel] - d[(n - 1) * ch + channel]) : 0.f;
    return largest;
}

TEST(AudioClips, EveryClipIsCleanAndLoopsWhereItShould) {
    const ClipCase cases[] = {
        {"EngineHum", &AudioClips::EngineHum, true},
        {"CoinChime", &AudioClips::CoinChime, false},
        {"Repair", &AudioClips::Repair, false},
        {"Payment", &AudioClips::Payment, false},
        {"Nitro", &AudioClips::Nitro, false},
        {"Gunshot", &AudioClips::Gunshot, false},
        {"BeepLow", [] { return AudioClips::CountdownBeep(false); }, false},
        {"BeepHigh", [] { return AudioClips::CountdownBeep(true); }, false},
        {"ScreenshotShutter", &AudioClips::ScreenshotShutter, false},
        {"MusicLoop", &AudioClips::MusicLoop, true},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = c.make();
        ASSERT_NE(clip, nullptr);
        // Calling the factory a second time must return the same pointer, not an equal copy.
        EXPECT_EQ(clip, c.make()) << "built once and shared";
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_GT(clip->length(), 0.1f);
        EXPECT_LT(clip->length(), 10.f);
        const int values = clip->samples() * clip->channels();
        float peak = 0;
        for (int i = 0; i < values; ++i) {
            ASSERT_TRUE(std::isfinite(clip->data()[i]));
            peak = std::max(peak, std::fabs(clip->data()[i]));
        }
        EXPECT_GT(peak, 0.5f);
        EXPECT_LE(peak, 0.95f);
        for (int ch = 0; ch < clip->channels(); ++ch) {
            float seam = 0;
            float step = LargestStep(*clip, ch, c.loops, &seam);
            if (c.loops) {
                // A seam no larger than the biggest step inside the clip blends in with its
                // ordinary motion.
                EXPECT_LE(seam, step) << "the loop point jumps";
            } else {
                EXPECT_LT(std::fabs(clip->data()[ch]), 0.01f) << "starts with a click";
                // The index picks this channel's sample in the last frame.
                EXPECT_LT(std::fabs(clip->data()[values - clip->channels() + ch]), 0.01f) << "ends with a click";
            }
        }
    }
    EXPECT_EQ(AudioClips::MusicLoop()->channels(), 2);
}

// Rising zero crossings per second: the pitch of a plain tone.
float CrossingsPerSecond(const AudioClip& c, float from, float to) {
    // Counting only the change from negative to non-negative gives one crossing per cycle.
    // Indexing without a channel stride means the clip has to be mono.
    int crossings = 0;
    int a = static_cast<int>(from * c.frequency()), b = static_cast<int>(to * c.frequency());
    for (int i = a + 1; i < b; ++i) crossings += c.data()[i - 1] < 0 && c.data()[i] >= 0;
    return crossings / (to - from);
}

TEST(AudioClips, CountdownGoBeepIsAnOctaveAboveTheCountBeeps) {
    float low = CrossingsPerSecond(*AudioClips::CountdownBeep(false), 0.02f, 0.15f);
    float high = CrossingsPerSecond(*AudioClips::CountdownBeep(true), 0.02f, 0.15f);
    // The window is 0.13 s long, so one crossing more or less shifts the result by about 7.7 Hz.
    // The tolerance allows a few of them.
    EXPECT_NEAR(low, 880, 30);
    EXPECT_NEAR(high, 1760, 60);
    EXPECT_GT(AudioClips::CountdownBeep(true)->length(), 2 * AudioClips::CountdownBeep(false)->length());
}

TEST(AudioClips, CreateRejectsBadLayoutsAndCleansSamples) {
    EXPECT_EQ(AudioClip::Create("surround", 6, 44100, std::vector<float>(12)), nullptr);
    EXPECT_EQ(AudioClip::Create("norate", 1, 0, std::vector<float>(12)), nullptr);
    // Five values in stereo make two whole frames, and the odd fifth is dropped. The NaN at index
    // 2 must come back as silence.
    auto c = AudioClip::Create("odd", 2, 8000, {0.1f, 0.2f, NAN, 0.4f, 0.5f});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->samples(), 2);
    EXPECT_EQ(c->data()[2], 0.f);
    EXPECT_FLOAT_EQ(c->length(), 2.f / 8000);
}

}  // namespace
}  // namespace isles
