#include "characters/NPC.h"

#include "common/NotBuiltYet.h"

namespace isles {

void NPC::ManualUpdate() { NotBuiltYet("NPC.ManualUpdate"); }

}  // namespace isles
