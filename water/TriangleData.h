#pragma once
/// One submerged hull triangle in world space, with what the water forces need of it.
#include "engine/core/Math.h"
#include "water/WaterController.h"

namespace isles::Hullsim {

struct TriangleData {
    /// Corners in world space, in the hull's winding order.
    Vector3 p1, p2, p3;
    /// Centroid, where the water forces act.
    Vector3 center;
    /// Depth of the centroid below the surface (m, never negative).
    float distanceToSurface = 0;
    /// Unit face normal, (p2 - p1) x (p3 - p1) normalised; zero for a degenerate triangle.
    Vector3 normal;
    /// Face area (m²).
    float area = 0;

    TriangleData() = default;
    /// Builds the record against the current water controller's surface at `timeSinceStart` (s).
    TriangleData(Vector3 p1, Vector3 p2, Vector3 p3, float timeSinceStart);
    /// Builds the record against a given swell (the cutter reads the controller once per cut).
    TriangleData(Vector3 p1, Vector3 p2, Vector3 p3, const WaveShape& waves, float timeSinceStart);
};

}  // namespace isles::Hullsim
