#pragma once
/// One island's ground as a function of position: a wavy coastline, a beach ring, rolling
/// hills and an optional mountain (with a crater for a volcano). Heights are metres above the sea.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Pcg32.h"

namespace isles {

struct IslandParams {
    std::string name;
    Vector2 center;
    float radius = 500;
    /// Amplitude of the rolling hills.
    float hills = 15;
    /// Mountain peak above the hills (0: none), its centre and foot radius.
    float mountain = 0;
    Vector2 mountainCenter;
    float mountainRadius = 0;
    /// Crater radius at the top of the mountain (0: none).
    float crater = 0;
};

class IslandShape {
public:
    /// Draws the coastline and hill phases from the generator's stream.
    IslandShape(const IslandParams& params, Pcg32& rng);

    const IslandParams& params() const { return params_; }
    /// Distance from the centre to the coast in the direction of a point.
    float CoastRadius(Vector2 p) const;
    /// A point of the coast seen from the centre at a heading (degrees, 0 = +z, 90 = +x).
    Vector2 CoastPoint(float headingDegrees) const;
    /// Ground height at a point; negative offshore.
    float Height(Vector2 p) const;
    /// Height of the crater floor (where the lava lies).
    float CraterFloor() const;
    /// Farthest the coast reaches from the centre.
    float MaxRadius() const { return params_.radius * 1.16f; }

private:
    float Hills(Vector2 p) const;
    float Mountain(Vector2 p) const;

    IslandParams params_;
    float phase_[3];
    Vector2 hillOffset_;
};

/// Unit direction of a heading in the x-z plane (0 = +z, 90 = +x).
inline Vector2 HeadingDir(float headingDegrees) {
    return {std::sin(headingDegrees * Deg2Rad), std::cos(headingDegrees * Deg2Rad)};
}

/// Heading of a direction in the x-z plane.
inline float HeadingOf(Vector2 d) { return std::atan2(d.x, d.y) * Rad2Deg; }

}  // namespace isles
