#pragma once
/// Low-pass filter for the AudioSource on the same object; switching it on or off (enabled)
/// fades between the filtered and the plain sound.
#include "engine/scene/Component.h"

namespace isles {

class AudioLowPassFilter : public Component {
public:
    /// Frequencies above this (Hz) are cut, 10..22000.
    float cutoffFrequency = 5000;
    /// Resonance at the cutoff; 1 is a gentle peak.
    float lowpassResonanceQ = 1;

    void DeclareFields(FieldRegistry& fields) override;
};

}  // namespace isles
