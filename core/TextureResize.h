#pragma once
/// Tiles its renderer's texture to the object's size, so stretched scenery keeps its texel size.
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace isles {

class TextureResize : public Behaviour {
public:
    float scaleFactor = 5;
    Vector2 Scale{1, 1};

    void Awake() override;
    void Update() override;
};

}  // namespace isles
