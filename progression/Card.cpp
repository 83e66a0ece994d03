#include "progression/Card.h"

#include "common/NotBuiltYet.h"

namespace isles {

void Card::WasCollected() { NotBuiltYet("Card.WasCollected"); }

}  // namespace isles
