#pragma once
/// Scene-wide look: fog, ambient light, sky colours and the sun.
#include "engine/core/Math.h"

namespace isles {

class Light;

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
public:
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::Linear;
    static inline Color fogColor = Color::FromBytes(196, 218, 236);
    /// Exponential modes.
    static inline float fogDensity = 0.004f;
    /// Linear mode: distances in metres where fog starts and where it is complete.
    static inline float fogStartDistance = 60.f;
    static inline float fogEndDistance = 600.f;

    /// Ambient light from above and from below (blended by the surface's facing).
    static inline Color ambientSkyColor = Color::FromBytes(128, 146, 172);
    static inline Color ambientGroundColor = Color::FromBytes(96, 90, 80);
    static inline float ambientIntensity = 1.f;

    /// Sky gradient: zenith, horizon, and below the horizon.
    static inline Color skyTopColor = Color::FromBytes(66, 136, 222);
    static inline Color skyHorizonColor = Color::FromBytes(190, 220, 242);
    static inline Color skyGroundColor = Color::FromBytes(170, 196, 214);
    static inline bool sunDisc = true;

    /// The light used as the sun; null picks the first active directional light.
    static inline Light* sun = nullptr;

    /// Fog factor (0 none, 1 full) at a distance with the current settings.
    static float FogFactor(float distance);
    /// Back to the defaults (tests and scene loads).
    static void Reset();
};

}  // namespace isles
