#pragma once
/// Draws a mesh with a material at its object's transform, on its object's layer.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace isles {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat) : mesh(std::move(m)), sharedMaterial(std::move(mat)) {}

    std::shared_ptr<Mesh> mesh;
    /// The material shared with every renderer that uses it (renderers sharing mesh and
    /// material are drawn instanced in one call).
    std::shared_ptr<Material> sharedMaterial;
    bool castShadows = true;
    bool receiveShadows = true;

    /// This renderer's own material: copied from the shared one on first use, so changing it
    /// leaves the other renderers alone.
    Material& material();
    /// Render layer (the object's layer).
    int layer() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool ownsMaterial_ = false;
};

}  // namespace isles
