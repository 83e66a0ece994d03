/*
 * Runs the audio system on a real SDL device backend, using SDL's dummy driver so no hardware is
 * needed. The driver is chosen through an environment variable, which has to be set before the
 * system is created.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "AudioFixture.h"
#include "engine/core/Debug.h"

namespace isles {
namespace {

using testing::SineClip;

// Restores the driver the test environment chose.
struct DriverEnv {
    explicit DriverEnv(const char* value) { setenv("SDL_AUDIODRIVER", value, 1); }
    ~DriverEnv() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST(AudioDevice, DummyDriverOpensAndItsThreadMixes) {
    DriverEnv env("dummy");
    testing::TestWorld world;
    ScopedLogCapture cap;
    auto* audio = world.engine().AddSystem(std::make_unique<AudioSystem>());
    ASSERT_EQ(audio->backend(), AudioBackend::Device);
    EXPECT_EQ(audio->driver(), "dummy");
    EXPECT_TRUE(cap.Contains("audio: dummy driver"));
    float buffer[4];
    // With a device backend the audio thread does the mixing, so a manual mix yields no frames.
    EXPECT_EQ(audio->MixForTest(buffer, 2), 0);

    auto* s = world.scene().Create("Music")->AddComponent<AudioSource>();
    s->clip = SineClip(440);
    s->loop = true;
    s->Play();
    // SDL's audio thread runs the mixer; its position comes back within a few buffers.
    for (int i = 0; i < 400 && s->time() == 0; ++i) {
        // Frames keep the engine side running while the audio thread advances on its own. The loop
        // gives up after 400 waits of 5 ms, at least 2 s.
        world.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(s->time(), 0.f);
    EXPECT_TRUE(s->isPlaying());
}

TEST(AudioDevice, FallsBackToDummyWhenNoDeviceOpens) {
    // An unknown driver name makes the first attempt to open a device fail.
    DriverEnv env("no-such-driver");
    testing::TestWorld world;
    ScopedLogCapture cap;
    auto* audio = world.engine().AddSystem(std::make_unique<AudioSystem>());
    EXPECT_TRUE(cap.Contains("falling back to the dummy driver"));
    EXPECT_EQ(audio->backend(), AudioBackend::Device);
    EXPECT_EQ(audio->driver(), "dummy");
}

}  // namespace
}  // namespace isles
