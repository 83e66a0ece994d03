#pragma once
/// Engine and rotor sound: the rotor is silent below 40 % and full at 100 %; the heard engine
/// speed rises with the engine and falls five times slower.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {
class AudioSource;
}

namespace isles::rotorwing {

class EngineController;
class RotorRotator;

class SoundController final : public Behaviour {
public:
    /// The audio players under the EngineSound and RotorSound markers.
    Ref<AudioSource> engineSound, rotorSound;
    Ref<RotorRotator> rotorRotator;
    Ref<EngineController> engineController;
    /// Percent.
    float heardEngineSpeed = 0;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace isles::rotorwing
