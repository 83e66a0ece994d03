#pragma once
/// A free camera for looking round the world until the camera rig exists: WASD or the arrow
/// keys move, Q and E sink and climb, shift flies fast, the right mouse button turns the view.
#include "engine/scene/Behaviour.h"

namespace isles {

class DebugFlyCamera : public Behaviour {
public:
    /// Speed in m/s, and with shift held.
    float Speed = 30;
    float FastSpeed = 150;
    /// Degrees per pixel of mouse movement.
    float TurnRate = 0.2f;

    void Update() override;

private:
    float yaw_ = 0, pitch_ = 0;
    bool started_ = false;
};

}  // namespace isles
