// Cost of one 512-frame mixer buffer (the audio thread's work per callback) and of the
// main thread's per-frame gather, for a busy street: many positioned looping sources.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

using namespace isles;

// A scene with one listener and the given number of cars, driven without an audio device. The
// audio pointer refers to the system handed to engine, so it is valid as long as the engine lives.
struct Street {
    explicit Street(int sources) {
        audio = engine.AddSystem(std::make_unique<AudioSystem>(AudioSystem::Options{.backend = AudioBackend::Null}));
        engine.scene().Create("Ears")->AddComponent<AudioListener>();
        for (int i = 0; i < sources; ++i) {
            GameObject* car = engine.scene().Create("Car");
            // Rows of eight, six units apart, with x from -20 to 22: car 9 stands at x = -14, z =
            // 6.
            car->transform().SetPosition({static_cast<float>(i % 8) * 6 - 20, 0, static_cast<float>(i / 8) * 6});
            auto* s = car->AddComponent<AudioSource>();
            s->clip = AudioClips::EngineHum();
            s->loop = true;
            s->spatialBlend = 1;
            // Gives each source its own playback rate; car 127 runs at 2.27 times normal speed.
            s->pitch = 1 + 0.01f * static_cast<float>(i);
            // A quarter of the sources carry a filter: 8 of 32.
            if (i % 4 == 0) car->AddComponent<AudioLowPassFilter>()->cutoffFrequency = 800;
            s->Play();
        }
        // Two floats a frame, left and right, for the 512 frames mixed at a time.
        out.resize(2 * 512);
    }
    Engine engine;
    AudioSystem* audio;
    std::vector<float> out;
};

void BM_MixBuffer(benchmark::State& state) {
    Street street(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        street.audio->MixForTest(street.out.data(), 512);
        benchmark::DoNotOptimize(street.out.data());
    }
    // Counts audio frames, so items per second divided by the output rate tells how many times
    // faster than real time the mix runs.
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_MixBuffer)->Arg(8)->Arg(32)->Arg(128);

void BM_GatherFrame(benchmark::State& state) {
    Street street(static_cast<int>(state.range(0)));
    // No mixing happens in between, so this times the main thread's share alone.
    for (auto _ : state) street.audio->EndFrame();
}
BENCHMARK(BM_GatherFrame)->Arg(32)->Arg(128);

}  // namespace

BENCHMARK_MAIN();
