/*
 * Drives two looping audio players from the rotor and engine speeds. Start finds whatever was not
 * assigned and sets both players running silently; each physics step then only changes pitch and
 * volume. The rotor sound follows its speed directly, while the engine sound follows a smoothed
 * copy kept in heardEngineSpeed.
 */
#include "helicopter/sim/SoundController.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "helicopter/sim/EngineController.h"
#include "helicopter/sim/ObjectIdentifiers.h"
#include "helicopter/sim/RotorRotator.h"

namespace isles::rotorwing {
namespace {

// The audio player must sit on the same object as the marker. A missing marker gives null, which
// the callers treat as having no such sound.
template <typename Marker>
AudioSource* PlayerUnder(GameObject& root) {
    Marker* m = root.GetComponentInChildren<Marker>(true);
    return m ? m->gameObject().template GetComponent<AudioSource>() : nullptr;
}

}  // namespace

void SoundController::Start() {
    if (!engineController) engineController = gameObject().GetComponentInParent<EngineController>();
    if (!rotorRotator) rotorRotator = gameObject().GetComponentInChildren<RotorRotator>(true);
    if (!engineSound) engineSound = PlayerUnder<EngineSound>(gameObject());
    if (!rotorSound) rotorSound = PlayerUnder<RotorSound>(gameObject());
    for (AudioSource* s : {engineSound.get(), rotorSound.get()}) {
        if (!s) continue;
        s->loop = true;
        s->volume = 0;
        s->Play();
    }
}

void SoundController::FixedUpdate() {
    const float step = Time::fixedDeltaTime();
    if (rotorSound) {
        const float r = rotorRotator ? rotorRotator->actualRotorSpeed / 100 : 0.f;
        rotorSound->pitch = r;
        // The factor is 1 / 0.6, stretching 0.4..1 to 0..1: 70 % rotor speed gives a volume of
        // 0.5.
        rotorSound->volume = std::max(0.f, r - 0.4f) * 1.6666666f;
    }
    const float engine = engineController ? engineController->actualEngineSpeed : 0.f;
    const float target = engine < 0.1f ? 0.f : engine;
    // With a 0.02 s step, a rise closes 2 % of the gap per step and a fall 0.4 %.
    heardEngineSpeed = Mathf::Lerp(heardEngineSpeed, target, target > heardEngineSpeed ? step : step * 0.2f);
    if (engineSound) {
        // Pitch runs from 0.5 at standstill to 1 at 100 %.
        engineSound->pitch = heardEngineSpeed / 100 * 0.5f + 0.5f;
        engineSound->volume = heardEngineSpeed / 100;
    }
}

}  // namespace isles::rotorwing
