#pragma once
/// A ray probe along a local direction of its object (or toward a target): the player's ground
/// check and the camera's wall checks. It refreshes HasHit and HitPos every physics step and
/// whenever Check is called.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class RayProbe : public Behaviour {
public:
    /// Ray length in metres.
    float Dist = 1;
    /// Ray direction in the object's local axes (ignored while Target is set).
    Vector3 Direction{0, -1, 0};
    /// When set, the ray runs from this object to the target (stopping short of it).
    Ref<Transform> Target;
    /// Layers the ray hits: ground, buildings and props.
    uint32_t LayerMask = (1u << 0) | (1u << 3);
    /// The ray hit something at the last check.
    bool HasHit = false;
    /// The hit point of the last check that hit.
    Vector3 HitPos{};

    /// Casts now, ignoring colliders of the object's own root hierarchy.
    void Check();

    void FixedUpdate() override;
};

}  // namespace isles
