/*
 * Queues the delayed destruction in Awake, so later changes to DeathTime have no effect.
 */
#include "characters/Suicide.h"

#include "engine/scene/Scene.h"

namespace isles {

void Suicide::Awake() { gameObject().scene().Destroy(&gameObject(), DeathTime); }

}  // namespace isles
