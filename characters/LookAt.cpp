/*
 * Turns the object toward its target each frame, if one is set.
 */
#include "characters/LookAt.h"

namespace isles {

void LookAt::Update() {
    if (target) transform().LookAt(*target);
}

}  // namespace isles
