#pragma once
/// A camera that slides left and right on the arrow keys between two bounds.
#include "engine/scene/Behaviour.h"

namespace isles {

class CamerController : public Behaviour {
public:
    /// Slide speed (m/s).
    float speed = 5;
    /// Bounds of the x position.
    float clampLeft = -10, clampRight = 10;
    /// The x position when created (written to the log on space).
    float cameraX = 0;

    void Awake() override;
    void Update() override;
};

}  // namespace isles
