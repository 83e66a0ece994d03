#pragma once
/// The sea's height function, shared by the hull-simulated boats and the water tiles. Flat at
/// height 0 unless a scene gives it waves.
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

/// A travelling swell: two crossing sine waves. A plain value, so a worker thread can take a
/// copy and evaluate it without touching the scene.
struct WaveShape {
    /// Half the crest-to-trough height of the main wave (m); 0 is a flat sea.
    float amplitude = 0;
    /// Crest-to-crest distance of the main wave (m).
    float wavelength = 40;
    /// Speed the crests travel at (m/s).
    float speed = 4;
    /// Heading the main wave travels towards, degrees about the up axis from +z.
    float directionDeg = 30;

    /// Whether the surface stays at 0 everywhere and at every time.
    bool IsFlat() const { return amplitude == 0 || wavelength <= 0; }
    /// Height of the surface above 0 at a world point and a time (s).
    float HeightAt(float x, float z, float time) const;
};

class WaterController : public Behaviour {
public:
    /// The scene's swell.
    WaveShape waves;

    /// The water controller that started last (null before any has, or once it is gone).
    static Ref<WaterController> current;

    /// World height of the water surface at a point.
    float GetWaveYPos(Vector3 position, float timeSinceStart) const;
    /// Signed height of a point above the water (negative below).
    float DistanceToWater(Vector3 position, float timeSinceStart) const;

    /// The current controller's surface; a flat sea at 0 when there is none.
    static float SurfaceHeight(Vector3 position, float timeSinceStart);
    /// The current controller's swell; a flat one when there is none.
    static WaveShape CurrentWaves();

    void Start() override;
};

}  // namespace isles
