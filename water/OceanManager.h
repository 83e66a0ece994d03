#pragma once
/// Switches the island terrain materials between their authored shallow-water and shoreline
/// look and a plain one, per renderer, leaving the shared materials as they are.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class OceanManager : public Behaviour {
public:
    /// Land renderers whose material has "_WaterColor", "_BorderColor" and "_TextureVisibility".
    std::vector<Ref<MeshRenderer>> TheLands;
    /// The authored look, read from the first land renderer's material at start.
    Color OrigiWaterColor, OrigiBorderColor;
    float OrigiTextureVisibility = 0;
    /// The plain look.
    Color OffWaterColor = Color::clear(), OffBorderColor = Color::clear();
    float OffTextureVisibility = 0;
    /// The style last chosen: true for the authored look.
    bool UseSimpleOceanStyle = false;

    /// Non-zero selects the authored look, 0 the plain one, on every land renderer.
    void UpdateWater(int WhichType);

    void Awake() override;
    void Start() override;
};

}  // namespace isles
