#pragma once
/// The minimap disc: the minimap camera's render texture drawn as a circle.
#include <memory>

#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"

namespace isles {

class MapDisc final : public Graphic {
public:
    /// The texture shown; nothing is drawn without one.
    std::shared_ptr<RenderTexture> texture;
    /// Edge segments of the circle.
    int segments = 48;

    void Populate(UiMesh& mesh, const UiRect& rect, float alpha, Vector2 scale) override;
};

}  // namespace isles
