/*
 * Computes the sea's height as a sum of two sine waves. HeightAt does the maths; the static
 * lookups go through current, which Start sets, and fall back to a flat sea at 0.
 */
#include "water/WaterController.h"

#include <cmath>

namespace isles {

Ref<WaterController> WaterController::current;

float WaveShape::HeightAt(float x, float z, float time) const {
    // Also keeps a zero or negative wavelength out of the division below.
    if (IsFlat()) return 0;
    const float k = 2 * Mathf::PI / wavelength;
    const float heading = directionDeg * (Mathf::PI / 180);
    // Heading 0 gives (0, 1), towards +z, and 90 gives (1, 0), towards +x.
    const float dx = std::sin(heading), dz = std::cos(heading);
    const float phase = k * (x * dx + z * dz - speed * time);
    // A shorter cross swell at a third of the height breaks up the straight crests.
    const float crossPhase = 1.7f * k * (x * dz - z * dx) - 1.3f * k * speed * time;
    // The sum stays within 1.33 times the amplitude: an amplitude of 1 m never exceeds 1.33 m
    // either way.
    return amplitude * std::sin(phase) + amplitude * 0.33f * std::sin(crossPhase + 0.8f * phase);
}

float WaterController::GetWaveYPos(Vector3 position, float timeSinceStart) const {
    return waves.HeightAt(position.x, position.z, timeSinceStart);
}

float WaterController::DistanceToWater(Vector3 position, float timeSinceStart) const {
    return position.y - GetWaveYPos(position, timeSinceStart);
}

float WaterController::SurfaceHeight(Vector3 position, float timeSinceStart) {
    const WaterController* water = current.get();
    return water ? water->GetWaveYPos(position, timeSinceStart) : 0.f;
}

WaveShape WaterController::CurrentWaves() {
    const WaterController* water = current.get();
    if (water) return water->waves;
    WaveShape flat;
    flat.amplitude = 0;
    return flat;
}

void WaterController::Start() { current = this; }

}  // namespace isles
