/*
 * Awake() derives the shared material's tiling from the local x and z scale: an object scaled 20
 * by 10 with scaleFactor 5 gets 4 by 2.
 */
#include "core/TextureResize.h"

#include "engine/core/Debug.h"
#include "engine/render/MeshRenderer.h"

namespace isles {

void TextureResize::Awake() {
    auto* r = gameObject().GetComponent<MeshRenderer>();
    if (r && r->sharedMaterial) {
        const Vector3 s = transform().localScale();
        r->sharedMaterial->mainTextureScale = {Mathf::SafeDivide(s.x, scaleFactor), Mathf::SafeDivide(s.z, scaleFactor)};
    }
    Debug::Log("Start");
}

void TextureResize::Update() {
    if (auto* r = gameObject().GetComponent<MeshRenderer>()) r->material().mainTextureScale = Scale;
}

}  // namespace isles
