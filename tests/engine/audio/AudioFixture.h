#pragma once
/// A world with a null-backend audio system and a listener at the origin facing +z, plus test
/// clips and level measurements.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "support/TestWorld.h"

namespace isles::testing {

/// A sine of `hz` at amplitude `level`, mono.
inline std::shared_ptr<AudioClip> SineClip(float hz, float level = 0.5f, float seconds = 1, int rate = 44100) {
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = level * std::sin(6.2831853f * hz * static_cast<float>(i) / rate);
    return AudioClip::Create("sine", 1, rate, std::move(s));
}

/// A constant level, mono: nonzero output exactly while it plays.
inline std::shared_ptr<AudioClip> ConstantClip(float level, float seconds, int rate = 44100) {
    return AudioClip::Create("constant", 1, rate, std::vector<float>(static_cast<size_t>(seconds * rate), level));
}

/// Root mean square of one channel (0 left, 1 right) of interleaved stereo.
inline float Rms(const std::vector<float>& out, int channel) {
    double sum = 0;
    size_t n = out.size() / 2;
    for (size_t i = 0; i < n; ++i) sum += double(out[2 * i + channel]) * out[2 * i + channel];
    return n ? static_cast<float>(std::sqrt(sum / n)) : 0.f;
}

class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        AudioListener::volume = 1;
        AudioListener::pause = false;
        audio = world.engine().AddSystem(
            std::make_unique<AudioSystem>(AudioSystem::Options{.backend = AudioBackend::Null}));
        ears = world.scene().Create("Ears");
        ears->tag = "MainCamera";
        ears->AddComponent<AudioListener>();
    }
    void TearDown() override {
        AudioListener::volume = 1;
        AudioListener::pause = false;
    }

    /// A playing source at a position.
    AudioSource* Source(std::shared_ptr<AudioClip> clip, Vector3 position = {}, bool loop = true) {
        GameObject* go = world.scene().Create("Source");
        go->transform().SetPosition(position);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->loop = loop;
        s->Play();
        return s;
    }

    /// Mixes `seconds` of output, interleaved stereo.
    std::vector<float> Mix(float seconds) {
        int frames = static_cast<int>(std::lround(seconds * audio->sampleRate()));
        std::vector<float> out(2 * static_cast<size_t>(frames));
        EXPECT_EQ(audio->MixForTest(out.data(), frames), frames);
        return out;
    }

    /// Number of frames with any sound.
    static int AudibleFrames(const std::vector<float>& out) {
        int n = 0;
        for (size_t i = 0; i + 1 < out.size(); i += 2)
            n += (std::fabs(out[i]) > 1e-6f || std::fabs(out[i + 1]) > 1e-6f);
        return n;
    }

    TestWorld world{1.f / 60.f};
    AudioSystem* audio = nullptr;
    GameObject* ears = nullptr;
};

}  // namespace isles::testing
