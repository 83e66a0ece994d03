/*
 * Takes the offset from total game time: after 4 seconds at speed 0.5, direction (1, 0) gives (2,
 * 0).
 */
#include "core/TextureMove.h"

#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace isles {

void TextureMove::Update() {
    if (auto* r = gameObject().GetComponent<MeshRenderer>())
        r->material().mainTextureOffset = offsetDir * (Time::time() * scrollSpeed);
}

}  // namespace isles
