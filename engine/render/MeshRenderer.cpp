/*
 * Keeps a renderer listed for drawing while enabled, and gives it a private material on demand.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/detail/RenderRegistry.h"
#include "engine/scene/GameObject.h"

namespace isles {

Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        // Overwrites the pointer itself, so later calls return this copy; null yields a default
        // material.
        sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *sharedMaterial;
}

int MeshRenderer::layer() const { return gameObject().layer; }

void MeshRenderer::OnEnable() { detail::RenderRegistry::Add(this); }
void MeshRenderer::OnDisable() { detail::RenderRegistry::Remove(this); }

}  // namespace isles
