#pragma once
/// Unit conversions and float helpers shared by the simulated helicopter and its displays.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace isles::rotorwing {

inline constexpr float kPoundsPerKilogram = 2.2046225f;
inline constexpr float kFeetPerMinutePerMetrePerSecond = 196.85f;
inline constexpr float kKnotsPerMetrePerSecond = 1.94384f;
inline constexpr float kFeetPerMetre = 3.28084f;
inline constexpr float kMetresPerNauticalMile = 1852.f;
inline constexpr float kAirDensity = 1.225f;

/// Equal within float rounding (relative 1e-6, or a few smallest floats near zero).
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1e-44f);
}

/// An angle in degrees taken into -180..180.
inline float SignedAngle(float degrees) { return Mathf::DeltaAngle(0, degrees); }

/// Linear interpolation of `v` over ascending marks `at` to the values `to`, held at both ends.
template <size_t N>
float Interpolate(float v, const float (&at)[N], const float (&to)[N]) {
    if (v <= at[0]) return to[0];
    for (size_t i = 1; i < N; ++i)
        if (v <= at[i]) return Mathf::LerpUnclamped(to[i - 1], to[i], Mathf::SafeDivide(v - at[i - 1], at[i] - at[i - 1]));
    return to[N - 1];
}

}  // namespace isles::rotorwing
