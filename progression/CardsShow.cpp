#include "progression/CardsShow.h"

#include "common/NotBuiltYet.h"

namespace isles {

void CardsShow::ShowHolder() { NotBuiltYet("CardsShow.ShowHolder"); }

}  // namespace isles
