#pragma once
/// Asks the camera on its object to render a depth texture.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class Camera;

class DepthTexture : public Behaviour {
public:
    Ref<Camera> cam;

    void Awake() override;
};

}  // namespace isles
