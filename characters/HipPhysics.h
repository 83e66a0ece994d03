#pragma once
/// On a ragdoll's hips: marks that a car carries the body (touching a "Car" with a body).
#include "engine/scene/Behaviour.h"

namespace isles {

class HipPhysics : public Behaviour {
public:
    /// A car carries the hips.
    bool Carried = false;

    void OnCollisionStay(const Collision& c) override;
    void OnCollisionExit(const Collision& c) override;
};

}  // namespace isles
