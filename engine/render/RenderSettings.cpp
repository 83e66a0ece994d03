/*
 * Evaluates the fog curve on the CPU and restores the shared static look settings to their
 * defaults.
 */
#include "engine/render/RenderSettings.h"

#include <cmath>

namespace isles {

float RenderSettings::FogFactor(float d) {
    if (!fog) return 0;
    switch (fogMode) {
        case FogMode::Linear: return Mathf::InverseLerp(fogStartDistance, fogEndDistance, d);
        // At density 0.004, 250 m gives exponent 1 and a factor of about 0.63 in both exponential
        // modes; the squared one is thinner before that distance and thicker beyond.
        case FogMode::Exponential: return 1 - std::exp(-fogDensity * d);
        case FogMode::ExponentialSquared: return 1 - std::exp(-(fogDensity * d) * (fogDensity * d));
    }
    return 0;
}

// Repeats the initial values from the header, so a changed default must be edited in both places.
void RenderSettings::Reset() {
    fog = false;
    fogMode = FogMode::Linear;
    fogColor = Color::FromBytes(196, 218, 236);
    fogDensity = 0.004f;
    fogStartDistance = 60.f;
    fogEndDistance = 600.f;
    ambientSkyColor = Color::FromBytes(128, 146, 172);
    ambientGroundColor = Color::FromBytes(96, 90, 80);
    ambientIntensity = 1.f;
    skyTopColor = Color::FromBytes(66, 136, 222);
    skyHorizonColor = Color::FromBytes(190, 220, 242);
    skyGroundColor = Color::FromBytes(170, 196, 214);
    sunDisc = true;
    sun = nullptr;
}

}  // namespace isles
