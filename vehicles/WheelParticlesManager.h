#pragma once
/// A vehicle's wheel dust: sand or grass dust and trails per wheel, chosen by the physics
/// material under the wheel, and a water spray while the vehicle sits at or below sea level.
/// Its vehicle manager (or trailer) calls ManualUpdate.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class WheelCollider;
class TrailRenderer;

class WheelParticlesManager : public Behaviour {
public:
    /// Per wheel, parallel to TheWheels.
    std::vector<Ref<GameObject>> SandParticles;
    std::vector<Ref<TrailRenderer>> SandTrails;
    std::vector<Ref<GameObject>> GrassParticles;
    std::vector<Ref<TrailRenderer>> GrassTrails;
    std::vector<Ref<WheelCollider>> TheWheels;
    Ref<GameObject> WaterParticle;
    /// Seconds between surface checks.
    float CheckRate = 0.5f;
    /// Next check time.
    float timestamp = 0;

    /// Spray every call; dust and trails once per CheckRate.
    void ManualUpdate();

private:
    void AllOff(size_t i);
};

}  // namespace isles
