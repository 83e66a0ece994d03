/*
 * Turns the pivot toward Target each frame, and keeps its rotation without one.
 */
#include "characters/Look.h"

#include "engine/scene/Transform.h"

namespace isles {

void Look::Update() {
    if (Target) transform().LookAt(*Target);
}

}  // namespace isles
