#include "water/TriangleData.h"

#include <cmath>


namespace isles::Hullsim {

TriangleData::TriangleData(Vector3 a, Vector3 b, Vector3 c, float timeSinceStart)
    : TriangleData(a, b, c, WaterController::CurrentWaves(), timeSinceStart) {}

TriangleData::TriangleData(Vector3 a, Vector3 b, Vector3 c, const WaveShape& waves, float timeSinceStart)
    : p1(a), p2(b), p3(c), center((a + b + c) / 3.f) {
    distanceToSurface = std::fabs(center.y - waves.HeightAt(center.x, center.z, timeSinceStart));
    // |e1| |e2| sin(angle) is the length of the cross product; one square root gives both values.
    const Vector3 cross = Vector3::Cross(b - a, c - a);
    const float length = cross.magnitude();
    normal = length > 0 ? cross / length : Vector3{};
    area = length * 0.5f;
}

}  // namespace isles::Hullsim
