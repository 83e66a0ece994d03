#pragma once
/// A forward obstacle probe on a vehicle: a ray along its object's forward axis that reports
/// the first solid hit that is not the player and not the vehicle carrying the probe.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

namespace isles {

class VehicleFrontProbe : public Component {
public:
    /// Ray length in metres.
    float Dist = 8;
    /// The last check hit something.
    bool HasHit = false;
    /// Where the last hit was.
    Vector3 HitPos;
    /// Layers the ray can hit.
    uint32_t LayerMask = Physics::DefaultRaycastLayers;

    /// Casts the ray and refreshes HasHit and HitPos.
    void Check();
};

}  // namespace isles
