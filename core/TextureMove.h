#pragma once
/// Scrolls its renderer's main texture with game time (water, conveyor, signs).
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace isles {

class TextureMove : public Behaviour {
public:
    Vector2 offsetDir{1, 0};
    float scrollSpeed = 0.5f;

    void Update() override;
};

}  // namespace isles
