#include "characters/GunManager.h"

#include "common/NotBuiltYet.h"

namespace isles {

void GunManager::Awake() { Bullets = ClipSize; }

void GunManager::Shoot() { NotBuiltYet("GunManager.Shoot"); }

}  // namespace isles
