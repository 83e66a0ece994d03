/*
 * Looks the camera up once, in Awake, and tolerates its absence.
 */
#include "characters/DepthTexture.h"

#include "engine/render/Camera.h"

namespace isles {

void DepthTexture::Awake() {
    cam = gameObject().GetComponent<Camera>();
    if (cam) cam->depthTextureMode = true;
}

}  // namespace isles
