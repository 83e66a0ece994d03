/*
 * Falls back to the RectTransform on the same object when none is assigned.
 */
#include "helicopter/sim/BaseMfdRenderer.h"

#include "engine/scene/GameObject.h"

namespace isles::rotorwing {

void BaseMfdRenderer::Awake() {
    if (!rectT) rectT = gameObject().GetComponent<RectTransform>();
}

}  // namespace isles::rotorwing
