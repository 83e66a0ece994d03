#pragma once
/// A chase camera behind a target's heading that rises when the target sinks and drops when it
/// climbs, pulled in front of anything between it and the target.
#include <cstdint>

#include "engine/physics/Physics.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace isles {
class Camera;
class Rigidbody;
}  // namespace isles

namespace isles::rotorwing {

class smoothFollow final : public Behaviour {
public:
    Ref<Transform> target;
    /// The target's rigid body (looked up again each frame while missing).
    Ref<Rigidbody> rb;
    /// m behind and above the target.
    float distance = 10, height = 5;
    /// 1/s: how fast the height follows its target (0 holds it).
    float correctedHeightDamping = 0;
    /// 1/s: how fast the field of view returns to its default.
    float rotationDamping = 3;
    /// Layers that push the camera in.
    uint32_t collisionLayers = Physics::AllLayers;
    Ref<Camera> cam;
    float defaultFieldOfView = 60;
    /// m above the target.
    float correctedHeight = 5, correctedHeightTarget = 5;

    /// m: the height above the target for a vertical speed.
    float heightFor(float verticalSpeed) const;

    void Start() override;
    void LateUpdate() override;
};

}  // namespace isles::rotorwing
