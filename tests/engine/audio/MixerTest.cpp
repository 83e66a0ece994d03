/*
 * Checks the audio engine by rendering sound into memory and measuring the samples. A typical test
 * starts a source on a generated clip, pulls audio through Mix, then compares a channel's RMS
 * level, single samples or the source's own clock with a worked-out value. Output is interleaved
 * stereo with the left sample first, so frame n starts at index 2 * n. Fades, voice counts and
 * clip times move on as audio is mixed, so short mixes whose result is dropped let a change settle
 * before it is measured. The last two tests build their world by hand to control when the audio
 * system and its sources are added.
 */
#include <gtest/gtest.h>

#include <string>

#include "AudioFixture.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/core/Debug.h"
#include "engine/scene/Engine.h"

namespace isles {
namespace {

using testing::AudioFixture;
using testing::ConstantClip;
using testing::Rms;
using testing::SineClip;

// A sine's RMS is its amplitude divided by the square root of two: 0.5 / 1.41421 = 0.35355.
constexpr float kSineRms = 0.35355339f;  // amplitude 0.5

using AudioMixerTest = AudioFixture;

// The expected gain is minDistance / distance, with the distance held between 2 and 10: at 8 it is
// 2 / 8 = 0.25, at 20 it is 2 / 10 = 0.2. Blend mixes that with the flat level of 1, so distance 4
// at blend 0.5 gives 0.5 * 1 + 0.5 * 0.5 = 0.75.
TEST_F(AudioMixerTest, LevelFollowsLogarithmicRolloffWithDistance) {
    struct Case {
        float distance, blend, gain;
    };
    // minDistance 2, maxDistance 10.
    const Case cases[] = {
        {1, 1, 1},        {2, 1, 1},     {4, 1, 0.5f},
        {8, 1, 0.25f},    {20, 1, 0.2f},  // beyond max the level stays at min / max
        {4, 0.5f, 0.75f}, {8, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("distance " + std::to_string(c.distance) + " blend " + std::to_string(c.blend));
        AudioSource* s = Source(SineClip(440), {0, 0, c.distance});
        s->spatialBlend = c.blend;
        s->minDistance = 2;
        s->maxDistance = 10;
        // Dropped, so that the measurement below sees the settled level and not the start of the
        // sound.
        Mix(0.05f);
        auto out = Mix(0.2f);
        // The tolerance is 1% of the full level, not of the expected one, so at gain 0.2 it allows
        // 5% of the result.
        EXPECT_NEAR(Rms(out, 0), kSineRms * c.gain, 0.01f * kSineRms);
        EXPECT_NEAR(Rms(out, 1), kSineRms * c.gain, 0.01f * kSineRms);
        // Removed at once, or this source could still be heard in the next case.
        world.scene().DestroyImmediate(&s->gameObject());
    }
}

TEST_F(AudioMixerTest, PanFollowsTheListenersRightVector) {
    struct Case {
        float listenerYaw;
        // Not read for yaw 90, where both ears are checked instead.
        bool heardLeft;
    };
    for (Case c : {Case{0, false}, Case{180, true}, Case{90, false}}) {
        SCOPED_TRACE("yaw " + std::to_string(c.listenerYaw));
        ears->transform().SetRotation(Quaternion::Euler(0, c.listenerYaw, 0));
        // Yaw 90 faces +x, so a source on +x is straight ahead: both ears.
        AudioSource* s = Source(SineClip(440), {5, 0, 0});
        s->spatialBlend = 1;
        // The source is 5 away, inside minDistance, so rolloff leaves it at full level and just
        // the panning shows.
        s->minDistance = 10;
        Mix(0.05f);
        auto out = Mix(0.1f);
        float left = Rms(out, 0), right = Rms(out, 1);
        if (c.listenerYaw == 90) {
            EXPECT_NEAR(left, kSineRms, 0.01f);
            EXPECT_NEAR(right, kSineRms, 0.01f);
        } else {
            // A source fully to one side keeps its full level in that ear, the same level each ear
            // gets from a source straight ahead.
            EXPECT_NEAR(c.heardLeft ? left : right, kSineRms, 0.01f);
            EXPECT_LT(c.heardLeft ? right : left, 0.001f);
        }
        world.scene().DestroyImmediate(&s->gameObject());
    }
}

// Heard from the main camera, 4 away, the level is 2 / 4 = 0.5. Heard from the map camera, 396
// away, it would be far lower, so the level tells which listener was used.
TEST_F(AudioMixerTest, HearsFromTheMainCameraWhenSeveralListenersAreOn) {
    GameObject* mapCamera = world.scene().Create("MapCamera");
    mapCamera->transform().SetPosition({0, 0, 400});
    mapCamera->AddComponent<AudioListener>();
    AudioSource* s = Source(SineClip(440), {0, 0, 4});
    s->spatialBlend = 1;
    s->minDistance = 2;
    Mix(0.05f);
    EXPECT_NEAR(Rms(Mix(0.1f), 0), kSineRms * 0.5f, 0.005f);
}

TEST_F(AudioMixerTest, SoundsBeyondTheVoiceLimitWaitForAFreeVoice) {
    // Must exist before the first mix, because the message about waiting sources is logged there.
    ScopedLogCapture cap;
    std::vector<AudioSource*> sources;
    // A constant clip turns the output into a voice counter: each voice adds 0.001 to a sample,
    // and the tolerance of 1e-4 below is a tenth of one voice.
    auto quiet = ConstantClip(0.001f, 1);
    for (int i = 0; i < kMaxVoices + 2; ++i) sources.push_back(Source(quiet));
    auto out = Mix(0.01f);
    EXPECT_EQ(audio->voiceCount(), kMaxVoices);
    EXPECT_NEAR(out[0], 0.001f * kMaxVoices, 1e-4f);
    EXPECT_TRUE(cap.Contains("wait for a free voice"));
    // Two sources are waiting, so two voices are freed. The count is back at the limit only if
    // both waiting sources got one.
    sources[0]->Stop();
    sources[1]->Stop();
    Mix(0.01f);
    EXPECT_EQ(audio->voiceCount(), kMaxVoices);
    EXPECT_TRUE(sources.back()->isPlaying());
    // A clock that has moved shows that the last source was really mixed, not just marked as
    // playing.
    EXPECT_GT(sources.back()->time(), 0.f);
}

TEST_F(AudioMixerTest, ListenerVolumeScalesAndPauseFreezesEverything) {
    AudioSource* s = Source(SineClip(440));
    for (float volume : {1.f, 0.5f, 0.f}) {
        // Volume and pause are static, so they outlive this test's objects. The test ends with
        // them back at 1 and false.
        AudioListener::volume = volume;
        Mix(0.05f);
        EXPECT_NEAR(Rms(Mix(0.1f), 0), kSineRms * volume, 0.005f) << "volume " << volume;
    }
    AudioListener::volume = 1;
    Mix(0.05f);
    float before = s->time();
    AudioListener::pause = true;
    // Exactly zero over the whole mix: pausing the listener cuts from the first frame, with no
    // fade.
    EXPECT_EQ(Rms(Mix(0.1f), 0), 0.f);
    EXPECT_FLOAT_EQ(s->time(), before);
    AudioListener::pause = false;
    Mix(0.05f);
    EXPECT_NEAR(s->time(), before + 0.05f, 0.002f);
}

TEST_F(AudioMixerTest, PitchScalesPlayingTime) {
    // Half a second at 24 kHz, mixed at 48 kHz: the resampler and the pitch both count.
    for (float pitch : {1.f, 2.f, 0.5f}) {
        SCOPED_TRACE("pitch " + std::to_string(pitch));
        AudioSource* s = Source(ConstantClip(0.5f, 0.5f, 24000), {}, false);
        s->pitch = pitch;
        auto head = Mix(0.1f);
        EXPECT_TRUE(s->isPlaying());
        // The source's time counts clip seconds, not output seconds: 0.1 s mixed at pitch 2 gives
        // 0.2.
        EXPECT_NEAR(s->time(), 0.1f * pitch, 0.001f);
        // Long enough for the slowest case, which needs 0.5 / 0.5 = 1 s in total.
        auto rest = Mix(1.5f);
        int audible = AudibleFrames(head) + AudibleFrames(rest);
        // At 48 kHz, pitch 2 should give 0.25 s or 12000 frames, and pitch 0.5 should give 48000.
        // Two frames are allowed for rounding at the ends.
        EXPECT_NEAR(audible, 0.5f / pitch * audio->sampleRate(), 2);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->time(), 0.f);
        world.scene().DestroyImmediate(&s->gameObject());
    }
}

TEST_F(AudioMixerTest, LoopKeepsPlayingAndOneShotPlaysStop) {
    AudioSource* looped = Source(ConstantClip(0.25f, 0.1f), {}, true);
    AudioSource* once = Source(ConstantClip(0.25f, 0.1f), {}, false);
    // The 0.1 s loop goes round four times and stops halfway through the fifth, so its time reads
    // 0.05.
    auto out = Mix(0.45f);
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_NEAR(looped->time(), 0.05f, 0.001f);
    EXPECT_FALSE(once->isPlaying());
    // The first 0.1 s hold both, then the loop alone to the end.
    EXPECT_NEAR(out[2 * 2400], 0.5f, 1e-5f);
    // The last frame's left sample, hence size minus 2.
    EXPECT_NEAR(out[out.size() - 2], 0.25f, 1e-5f);
    // The count is read after one more mix, by which time the finished source must have given up
    // its voice.
    Mix(0.01f);
    EXPECT_EQ(audio->voiceCount(), 1);
}

TEST_F(AudioMixerTest, PlayRestartsAndPauseHolds) {
    AudioSource* s = Source(SineClip(440, 0.5f, 2));
    Mix(0.3f);
    s->Play();  // while playing: from the start again, as the countdown cues rely on
    Mix(0.01f);
    EXPECT_NEAR(s->time(), 0.01f, 0.001f);

    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Mix(0.02f);  // fades within one mix
    EXPECT_EQ(Rms(Mix(0.1f), 0), 0.f);
    float held = s->time();
    // The fade mix was 0.02 s long, yet the clock still reads about 0.01: clip time does not run
    // on while the sound fades out, so UnPause resumes where Pause was called.
    EXPECT_NEAR(held, 0.01f, 0.002f);
    s->UnPause();
    Mix(0.05f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), held + 0.05f, 0.002f);

    s->SetTime(1.5f);
    Mix(0.01f);
    EXPECT_NEAR(s->time(), 1.51f, 0.001f);
}

TEST_F(AudioMixerTest, LowPassCutsHighTonesAndPassesLowOnes) {
    struct Case {
        float hz;
        bool filterOn;
        float minRatio, maxRatio;
    };
    // At 5000 Hz, ten times the cutoff, at most 3% may pass; a first-order filter would let about
    // 10% through. 100 Hz may change slightly in level. The last case shows that a disabled filter
    // component leaves the sound alone.
    const Case cases[] = {{5000, true, 0, 0.03f}, {100, true, 0.9f, 1.15f}, {5000, false, 0.97f, 1.03f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hz) + (c.filterOn ? " Hz filtered" : " Hz, filter off"));
        AudioSource* s = Source(SineClip(c.hz));
        auto* filter = s->gameObject().AddComponent<AudioLowPassFilter>();
        filter->cutoffFrequency = 500;
        filter->SetEnabled(c.filterOn);
        Mix(0.1f);
        float ratio = Rms(Mix(0.2f), 0) / kSineRms;
        EXPECT_GE(ratio, c.minRatio);
        EXPECT_LE(ratio, c.maxRatio);
        world.scene().DestroyImmediate(&s->gameObject());
    }
}

TEST_F(AudioMixerTest, StoppedDisabledOrDestroyedSourcesAreSilent) {
    struct Case {
        const char* name;
        void (*act)(AudioSource&);
        // Muting silences a source but keeps its voice, so its clip can play on unheard; the other
        // actions give the voice back.
        int voicesLeft;
    };
    const Case cases[] = {
        {"Stop", [](AudioSource& s) { s.Stop(); }, 0},
        {"Destroy", [](AudioSource& s) { Destroy(&s.gameObject()); }, 0},
        {"Destroy component", [](AudioSource& s) { Destroy(&s); }, 0},
        {"disable", [](AudioSource& s) { s.SetEnabled(false); }, 0},
        {"deactivate", [](AudioSource& s) { s.gameObject().SetActive(false); }, 0},
        {"mute", [](AudioSource& s) { s.mute = true; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* s = Source(SineClip(440));
        // Turns false once the object is gone, so the clean-up below skips the case that already
        // destroyed it.
        Ref<GameObject> object(&s->gameObject());
        EXPECT_GT(Rms(Mix(0.05f), 0), 0.3f);
        c.act(*s);
        // Gives Destroy, which unlike DestroyImmediate may act later, a frame to take effect.
        world.Frames(1);
        Mix(0.02f);  // the fade-out
        EXPECT_EQ(Rms(Mix(0.1f), 0), 0.f);
        EXPECT_EQ(audio->voiceCount(), c.voicesLeft);
        if (object) world.scene().DestroyImmediate(object.get());
    }
}

TEST_F(AudioMixerTest, OneShotsLayerAndEndOnTheirOwn) {
    GameObject* go = world.scene().Create("Gun");
    auto* s = go->AddComponent<AudioSource>();
    s->volume = 0.8f;
    auto shot = ConstantClip(0.5f, 0.1f);
    s->PlayOneShot(shot, 0.5f);
    s->PlayOneShot(shot, 0.5f);
    auto out = Mix(0.2f);
    // Two shots, each clip level 0.5 * source volume 0.8 * shot scale 0.5 = 0.2, add up to 0.4.
    EXPECT_NEAR(out[2 * 100], 2 * 0.5f * 0.8f * 0.5f, 1e-5f);
    // The shots overlap fully, so sound lasts 0.1 s; played in turn they would last 0.2 s.
    EXPECT_NEAR(AudibleFrames(out), 0.1f * audio->sampleRate(), 2);
    EXPECT_FALSE(s->isPlaying());
    Mix(0.01f);
    EXPECT_EQ(audio->voiceCount(), 0);
}

TEST_F(AudioMixerTest, ClipsAreFreedOnceNothingPlaysThem) {
    // Weak pointers watch the clips without keeping them alive. The inner block drops the test's
    // own strong references, which leaves those held by the sources and the audio system.
    std::weak_ptr<AudioClip> finished, looping;
    {
        auto shortClip = ConstantClip(0.5f, 0.05f);
        auto longClip = SineClip(440);
        finished = shortClip;
        looping = longClip;
        Source(shortClip, {}, false);
        Source(longClip, {}, true);
    }
    Mix(0.1f);
    for (auto* s : FindObjectsOfType<AudioSource>())
        if (!s->isPlaying()) s->clip.reset();
    // The finished source has let go of its clip, so the system has these frames to drop any
    // reference of its own. The looping clip must survive them.
    world.Frames(130);
    EXPECT_TRUE(finished.expired());
    EXPECT_FALSE(looping.expired());
    EXPECT_GT(Rms(Mix(0.05f), 0), 0.3f);
}

// Uses no fixture, so the world has no listener unless the test adds one. The first source starts
// playing before the audio system exists and must still be heard once it is added.
TEST(AudioSystemSetup, PicksUpSourcesFromBeforeAndWarnsWithoutListener) {
    testing::TestWorld world;
    auto* flat = world.scene().Create("Music")->AddComponent<AudioSource>();
    flat->clip = SineClip(440);
    flat->loop = true;
    flat->Play();
    EXPECT_TRUE(flat->isPlaying());  // plain data until a system runs it

    ScopedLogCapture cap;
    auto* audio =
        world.engine().AddSystem(std::make_unique<AudioSystem>(AudioSystem::Options{.backend = AudioBackend::Null}));
    auto* positioned = world.scene().Create("Horn")->AddComponent<AudioSource>();
    positioned->clip = SineClip(440);
    positioned->loop = true;
    positioned->spatialBlend = 1;
    positioned->Play();
    // Room for 4800 stereo frames. Both mixes write to the same buffer, so the level is measured
    // on the second.
    std::vector<float> out(2 * 4800);
    audio->MixForTest(out.data(), 4800);
    audio->MixForTest(out.data(), 4800);
    // Only the 2D source is heard; the 3D one needs ears.
    EXPECT_NEAR(Rms(out, 0), kSineRms, 0.005f);
    EXPECT_TRUE(cap.Contains("no AudioListener"));
}

TEST(AudioSystemSetup, NullBackendCanFollowFrameTime) {
    testing::TestWorld world(0.02f);
    world.engine().AddSystem(std::make_unique<AudioSystem>(
        AudioSystem::Options{.backend = AudioBackend::Null, .nullFollowsFrameTime = true}));
    auto* s = world.scene().Create("Beep")->AddComponent<AudioSource>();
    s->clip = ConstantClip(0.5f, 0.3f);
    s->Play();
    // Ten frames of 0.02 s. With the mix one frame behind, the source reads about 0.18, and the
    // tolerance is just over one frame. After ten more frames the 0.3 s clip has run out.
    world.Seconds(0.2f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.18f, 0.021f);  // the mix runs one frame behind the publish
    world.Seconds(0.2f);
    EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace isles
