// The engine sound as heard: the mixer's output follows the engine from idle to high revs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "VehicleFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "vehicles/PackCarController.h"

namespace isles {
namespace {

using testing::VehicleScene;

// Sign changes per second of the left channel: rises with the pitch of a sound.
float CrossingsPerSecond(const std::vector<float>& stereo, int rate) {
    int crossings = 0;
    // Samples alternate left and right, so steps of two stay on the left channel. A 100 Hz sine
    // changes sign 200 times a second.
    for (size_t i = 2; i < stereo.size(); i += 2) crossings += (stereo[i - 2] < 0) != (stereo[i] < 0);
    return crossings / (static_cast<float>(stereo.size() / 2) / rate);
}

// Loudness of the left channel only, which is why the sum is divided by half the sample count.
float Rms(const std::vector<float>& stereo) {
    double sum = 0;
    for (size_t i = 0; i < stereo.size(); i += 2) sum += double(stereo[i]) * stereo[i];
    return static_cast<float>(std::sqrt(sum / (stereo.size() / 2)));
}

// Compares idle, high revs and an empty car using samples pulled straight from the mixer.
TEST(EngineSound, RisesInPitchWithTheRevsAndFallsSilentWhenTheDriverLeaves) {
    VehicleScene s;
    AudioListener::volume = 1;
    auto* audio = s.world.engine().AddSystem(std::make_unique<AudioSystem>(AudioSystem::Options{.backend = AudioBackend::Null}));
    VehicleManagerOld& car = s.Car("Sedan", {0, 0.3f, -150});
    // Parented to the car, so the distance to the engine stays the same while driving and cannot
    // alter the loudness.
    GameObject* ears = s.scene().Create("Ears", &car.transform());
    ears->transform().SetLocalPosition({0, 1.2f, -4});
    ears->AddComponent<AudioListener>();
    auto* engine = car.gameObject().GetComponent<PackCarController>();
    // Returns the next quarter second of mixed stereo. Callers throw away one block after each
    // change of state, so the block they measure does not contain the changeover.
    auto listen = [&] {
        std::vector<float> out(2 * static_cast<size_t>(audio->sampleRate() / 4));
        audio->MixForTest(out.data(), static_cast<int>(out.size() / 2));
        return out;
    };

    s.world.Seconds(1);
    s.Seat(car);
    s.world.Seconds(0.5f);
    listen();
    const std::vector<float> idle = listen();
    const float idleRpm = engine->EngineRpm;
    ASSERT_GT(Rms(idle), 0.01f) << "the engine runs with a driver aboard";

    s.player->V = 1;
    // Aims for 5500 rpm but gives up after 600 frames, or 12 s; the check below accepts anything
    // above 5000.
    for (int i = 0; i < 600 && engine->EngineRpm < 5500; ++i) s.world.Frames(1);
    ASSERT_GT(engine->EngineRpm, 5000);
    listen();
    const std::vector<float> revving = listen();
    const float rate = static_cast<float>(audio->sampleRate());
    EXPECT_GT(CrossingsPerSecond(revving, static_cast<int>(rate)), 1.6f * CrossingsPerSecond(idle, static_cast<int>(rate)))
        << "idle at " << idleRpm << " rpm against " << engine->EngineRpm << " rpm";
    EXPECT_GT(Rms(revving), Rms(idle)) << "louder under load";

    s.player->V = 0;
    s.Leave(car);
    s.world.Frames(3);
    listen();
    EXPECT_LT(Rms(listen()), 1e-4f) << "a parked car is silent";
}

}  // namespace
}  // namespace isles
