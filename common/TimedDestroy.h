#pragma once
/// Destroys its object after a lifetime, shrinking it to nothing over the last part of it.
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace isles {

class TimedDestroy : public Behaviour {
public:
    float m_lifeTime = 2;
    /// Seconds at the end of the lifetime over which the scale shrinks to zero.
    float m_scaleToZeroDuration = 0;
    Vector3 m_scale{1, 1, 1};
    float m_birthTime = 0;

    void Awake() override;
    void Update() override;
};

}  // namespace isles
